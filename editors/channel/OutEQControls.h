#pragma once
// OutEQControls: one column of the EQ page. It edits one band of the output
// it shows: the gain (number field and slider), the bandwidth (shown as Q),
// the frequency, and a per-band bypass, under the band's number.
//
// Edits go through the edit path (ModelEdit), which follows the EQ link
// table, keeps the ranges, cancels the bass phase where the band carries it
// and refuses every edit while the data are locked; a refused edit shows the
// model again. Each edit that changed the model emits eqChanged(band); the
// main dialog refreshes what depends on it. Nothing here sends.
//
// As a pane it shows the current output: while the data are locked it shows
// the defaults, in GEQ mode its frequency and bandwidth fields are disabled.
// The column owns the output it shows: each refresh of the pane takes the
// current output, and the changes it answers and the edits it makes are
// those of that output. GUI thread only.

#include "edit/ModelEdit.h"
#include "Pane.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class OutEQControls;
}

class NumSpin;
class PixmapSlider;
class myPushButton;

class OutEQControls : public QWidget, public Pane
{
    Q_OBJECT

public:
    explicit OutEQControls(QWidget *parent = nullptr);
    ~OutEQControls() override;

    // Band index 0..30 and the label text band + 1 (once, at construction).
    void setEQNumber(int band);
    int eqNumber() const { return m_Band; }

    // The output shown (0..5), as the last refresh of the pane took it.
    int route() const { return m_RouteID; }
    // Shows band eqNumber() of output route() (or the defaults while locked).
    void refreshData();
    void setHighlighted(bool highlighted);
    void setFreqBwEnabled(bool enabled);
    void focusGainSpin();

    // Pane: takes the current output and shows it.
    void refreshPane(bool channelOnly) override;
    // Its band and the EQ mode of the output shown.
    bool showsChange(const ModelChange &change) const override;
    void retranslatePane() override {}
    // The keyboard walk: gain, and in PEQ mode bandwidth and frequency, of
    // columns 1 to 10 for outputs 1 and 2, of columns 1 to 5 otherwise.
    NavigationSection navigationSection() const override { return NavigationSection::EqColumns; }
    QList<NumSpin *> navigationFields(const NavigationContext &context) const override;

    NumSpin *gainSpin() const;
    NumSpin *bandwidthSpin() const;
    NumSpin *frequencySpin() const;
    PixmapSlider *gainSlider() const;
    myPushButton *bypassButton() const;

signals:
    void mouseEntered();
    void eqChanged(int band);

public slots:
    void On_Change_EQFreq(int m_Freq);
    void On_Change_EditDB(int m_dB);
    void On_ChangeSliderDB(int m_dB);
    void On_Change_EQBW(int m_BW);
    void submit_EQ_Changed();
    void on_QB_ByPass_clicked();

private:
    // A gain edit from either control; the other control follows.
    void editGain(int gain);
    // After an edit: refused, the column shows the model again; else show
    // takes the value the edit path kept, and a change is announced.
    void showEdit(const ModelEdit::Result &r, const std::function<void(int)> &show);
    // Shows a gain in both controls and the bypass lamp, without notification.
    void showGain(int gain);

    std::unique_ptr<Ui::OutEQControls> ui;
    int m_Band = 0;
    // The output shown, 0..5; written by refreshPane only.
    int m_RouteID = 0;
};
