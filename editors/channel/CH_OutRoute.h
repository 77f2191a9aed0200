#pragma once
// CH_OutRoute: one output channel strip. It edits the output's polarity,
// mute, gain (field and slider), solo and bass phase, carries its channel-
// type button and its link button, and its select button makes the output
// the current one.
//
// Every edit goes through the edit path (ModelEdit), which follows the link
// tables (polarity, mute and gain: left/right groups; bass phase: EQ groups),
// keeps the ranges and refuses edits while the data are locked; the strips
// of the other outputs an edit reached follow the change it published.
// Nothing here sends.
//
// As a pane it shows its output: the defaults while the data are locked; the
// strip of the current output is marked, and the strips linked to it are
// selected. GUI thread only.

#include "Pane.h"

#include <QWidget>
#include <memory>

namespace Ui {
class CH_OutRoute;
}

class CH_Map_Button;
class LinkButton;
class NumSpin;
class PixmapSlider;
class QRadioButton;
class QTimer;
class myPushButton;

class CH_OutRoute : public QWidget, public Pane
{
    Q_OBJECT

public:
    explicit CH_OutRoute(QWidget *parent = nullptr);
    ~CH_OutRoute() override;

    void setRouteID(int route);
    int routeID() const { return m_RouteID; }

    // Polarity, mute, gain, solo, type and its lock, link marks, then the bass phase.
    void refreshData();
    void refreshBassPhase();
    void retranslate();
    void setSelected(bool selected);
    bool isSelected() const;
    void updateLinkButton();
    void setPhaseSpinEnabled(bool enabled);
    bool isPhaseSpinEnabled() const;
    // Checks or unchecks the solo switch and does nothing else.
    void setSoloChecked(bool checked);
    void refreshTypeButton();
    void setTypeLocked(bool locked);

    // Pane: all of it shows the model again; channel only, the bass phase
    // (a band edit may have cancelled it) and the marks of the current output.
    void refreshPane(bool channelOnly) override;
    void retranslatePane() override { retranslate(); }
    // The output's main item and phase band, its type, the left/right links,
    // solo and the type lock.
    bool showsChange(const ModelChange &change) const override;
    // The keyboard walk: the gain field, or every field of the strip once the
    // bass-phase fields take part.
    NavigationSection navigationSection() const override { return NavigationSection::Strip; }
    QList<NumSpin *> navigationFields(const NavigationContext &context) const override;

    myPushButton *selectButton() const;
    myPushButton *polarityButton() const;
    myPushButton *muteButton() const;
    NumSpin *gainSpin() const;
    PixmapSlider *gainSlider() const;
    QRadioButton *soloButton() const;
    NumSpin *phaseSpin() const;
    CH_Map_Button *typeButton() const;
    LinkButton *linkButton() const;

signals:
    // 500 ms after the last bass-phase edit: the phase band's column and the
    // graph are drawn again.
    void updateEQMap();

public slots:
    void on_QButton_CH_clicked();
    void on_QCH_B_Pharse_clicked();
    void on_QCH_B_Mute_clicked();
    void on_QRbtn_Solo_clicked();
    void On_Change_GainToSlider(int m_Gain);
    void On_Change_GainToSpin(int m_Gain);
    void SLOT_PhaseSpinvalueChanged(int mphase);
    void Slot_LinkBtn_Clicked();
    void Slot_UpdateEQMap();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initControls();
    void setPolarityImages();
    void editGain(int gain);
    void showGain(int gain);
    // The select mark: selected when current or left/right linked to it.
    void showSelection();

    std::unique_ptr<Ui::CH_OutRoute> ui;
    int m_RouteID = 0;
    QTimer *m_EqMapTimer = nullptr;
};
