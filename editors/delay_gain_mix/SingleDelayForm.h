#pragma once
// SingleDelayForm: one row of the delay dialog. It edits the delay of its
// output (samples at 48 kHz, 0..244) shown at once in ms, inches and cm and
// on a slider, the output's polarity, and its delay link group A..D. A delay
// change of the row moves every other output of the same group by the same
// difference (limited to 0..244); a polarity click inverts every member's
// polarity. Edits go through the edit path, which refuses them while the
// data are locked; the row then shows the model again.
//
// The channel button (outside the visible part of the row) makes the output
// the current one; the current output's row and the rows linked to it are
// marked (LinkRowForm). GUI thread only.

#include "LinkRowForm.h"

#include <memory>

namespace Ui {
class SingleDelayForm;
}

class NewDelayDlg;
class NumSpin;
class PixmapSlider;
class myPushButton;

class SingleDelayForm : public LinkRowForm
{
    Q_OBJECT

public:
    explicit SingleDelayForm(QWidget *parent = nullptr);
    ~SingleDelayForm() override;

    void setIndex(int output);

    void refresh();
    void showDelay();
    void showPhase();
    // A change of the model: the row's delay (but on the control that made
    // the edit, which keeps its typed text) and polarity.
    void showChange(const ModelChange &change);

    NumSpin *msSpin() const;
    NumSpin *inchSpin() const;
    NumSpin *cmSpin() const;
    PixmapSlider *slider() const;
    myPushButton *phaseButton() const;
    // groupButton: 1..4 = A..D.

public slots:
    void Click_CH_DelayBTN() { makeCurrentOutput(); }
    void SLOT_SpinMSDelayChanged(int nDelay);
    void SLOT_SpinINCHDelayChanged(int nDelay);
    void SLOT_SpinCMDelayChanged(int nDelay);
    void SLOT_SliderDelayChanged(int nDelay);
    void SLOT_DelayAdd();
    void SLOT_DelayRedu();
    void on_QBtn_GroudA_clicked() { groupClicked(1); }
    void on_QBtn_GroudB_clicked() { groupClicked(2); }
    void on_QBtn_GroudC_clicked() { groupClicked(3); }
    void on_QBtn_GroudD_clicked() { groupClicked(4); }
    void on_QBtn_Phase_clicked();

protected:
    int linkGroupOf(int output) const override;
    ModelEdit::Result setLinkGroup(int output, int group) override;
    LinkRowForm *siblingRow(int output) const override { return row(output); }

private:
    void setupControls();
    // A new delay from one of the row's controls (source: not shown again).
    void delayEdited(int nDelay, QObject *source);
    // The delay on every control of the row but except.
    void showDelayExcept(const QObject *except);
    SingleDelayForm *row(int output) const;

    QString m_ImagePrefix;
    std::unique_ptr<Ui::SingleDelayForm> ui;
};
