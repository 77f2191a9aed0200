#pragma once
// SingleGainForm: one row of the channel-gain dialog. It edits the gain of
// its output (0..600, 600 = 0 dB, one step 0.1 dB) with a number field, a
// vertical slider and press-and-hold plus and minus buttons, toggles the
// output's mute, and puts the output into gain link group A or B. A gain
// change of the row moves every other output of the same group by the same
// difference (limited to 0..600) and un-mutes the outputs it reaches; a mute
// click inverts the mute of the output and of its left/right-linked outputs
// (the strips' link, not the gain groups). Edits go through the edit path,
// which refuses them while the data are locked; the row then shows the
// model again.
//
// The channel button makes the output the current one; the current output's
// row and the rows gain-linked to it are marked (LinkRowForm). GUI thread
// only.

#include "LinkRowForm.h"

#include <memory>

namespace Ui {
class SingleGainForm;
}

class NumSpin;
class PixmapSlider;
class myPushButton;

class SingleGainForm : public LinkRowForm
{
    Q_OBJECT

public:
    explicit SingleGainForm(QWidget *parent = nullptr);
    ~SingleGainForm() override;

    void setIndex(int output);

    void refresh();
    void showGain();
    // A change of the model: the row's gain (but on the control that made
    // the edit, which keeps its typed text) and mute.
    void showChange(const ModelChange &change);

    NumSpin *gainSpin() const;
    PixmapSlider *slider() const;
    myPushButton *muteButton() const;
    // groupButton: 1 A, 2 B.

public slots:
    void Delay_Add_clicked();
    void Delay_Redu_clicked();
    void SLOT_CHGain_Changed(int mGain);
    void SLOT_Slider_Changed(int mGain);
    void on_QBtn_Mute_clicked();
    void on_QBtn_GroudA_clicked() { groupClicked(1); }
    void on_QBtn_GroudB_clicked() { groupClicked(2); }
    void on_QBtn_CH_GainBTN_clicked() { makeCurrentOutput(); }

protected:
    int linkGroupOf(int output) const override;
    ModelEdit::Result setLinkGroup(int output, int group) override;
    LinkRowForm *siblingRow(int output) const override { return row(output); }

private:
    void setupControls();
    // A new gain from the spin or the slider (source: not shown again).
    void gainEdited(int gain, QObject *source);
    void showGainExcept(const QObject *except);
    SingleGainForm *row(int output) const;

    QString m_ImagePrefix;
    std::unique_ptr<Ui::SingleGainForm> ui;
};
