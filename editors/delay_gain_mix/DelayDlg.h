#pragma once
// DelayDlg: a delay panel laid out as a plan of the car, seen from above,
// with one button per channel type (24) for the outputs that carry a type,
// and output controls for the current output: polarity, mute, output gain
// and a button that asks for the delay dialog. The panel's title, close and
// minimise buttons and its unit combo are hidden at construction; its bass
// phase field edits nothing. No window opens it.
//
// The route is the output the panel refers to for marking the buttons of
// left/right-linked outputs and for the linked gain; it stays -1 (no links)
// until selectRoute. Edits go through the edit path, which refuses them
// while the data are locked. GUI thread only.

#include <QDialog>
#include <QList>
#include <memory>

namespace Ui {
class DelayDlg;
}

class DelayArrowWidget;
class NumSpin;
class myPushButton;

class DelayDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kTypeButtonCount = 24;

    explicit DelayDlg(QWidget *parent = nullptr);
    ~DelayDlg() override;

    void refresh();
    void markLinkedButtons();
    void selectRoute(int route);
    void retranslate();

    int route() const { return m_Route; }
    // Button and delay field of channel type 1..24; the output a button
    // stands for (-1 while no output has that type).
    myPushButton *channelButton(int type) const;
    NumSpin *delaySpin(int type) const;
    int buttonRoute(int type) const;
    DelayArrowWidget *arrow() const { return m_Arrow; }

signals:
    void UpdateDelay(int);
    void closeDelayDlg();
    void CHPormpt_Clicked(int);
    void delayUintChanged();
    void openDelayDlg();

public slots:
    void on_QB_CloseDlg_clicked();
    void on_QB_minimize_clicked();
    void DelayBtnClicked();
    void DelaySpinChanged(int mDelay);
    void DelaySpinClicked();
    void On_DelayUint_CurChanged(int index);
    void on_QBtn_Phase_clicked();
    void on_QBtn_Mute_clicked();
    void SLOT_PhaseSpinvalueChanged(int);
    void on_QBtn_B_Delay_clicked();
    void SLOT_CHGain_Changed(int nGain);

private:
    void setupControls();
    void setPhaseImages();
    void setChannelImages();
    void showGain();

    std::unique_ptr<Ui::DelayDlg> ui;
    int m_Route = -1;
    DelayArrowWidget *m_Arrow = nullptr;
    QList<myPushButton *> m_Buttons;
    QList<NumSpin *> m_Spins;
    int m_ButtonRoutes[kTypeButtonCount];
};
