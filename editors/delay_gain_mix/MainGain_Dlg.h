#pragma once
// MainGain_Dlg: the master volume of the current input source (number field
// and vertical slider, 0 off .. 66 = +6 dB, 60 = 0 dB) and the master sound
// switch. The processor keeps one volume per source; a source without one
// shows 0.
//
// Edits go through the edit path (ModelEdit). The password lock does not
// cover this pane: it stays usable while the tuning data are locked. Every
// volume edit first emits stopLamp(), the mute button holds the status
// reports through the host, so that no report overwrites the user's value
// during the next second. Nothing here sends. GUI thread only.

#include "Pane.h"

#include <QWidget>
#include <memory>

namespace Ui {
class MainGain_Dlg;
}

class NumSpin;
class PixmapSlider;
class myPushButton;

class MainGain_Dlg : public QWidget, public Pane
{
    Q_OBJECT

public:
    explicit MainGain_Dlg(QWidget *parent = nullptr);
    ~MainGain_Dlg() override;

    // Shows the stored volume of the current source and the master sound.
    void refreshFromData();
    void retranslate();

    // Pane: a full refresh shows the system settings again.
    void refreshPane(bool channelOnly) override;
    // The source, its master volume and the master sound (system bytes).
    bool showsChange(const ModelChange &change) const override;
    void retranslatePane() override { retranslate(); }
    // The keyboard walk, also while the data are locked: the volume field.
    NavigationSection navigationSection() const override { return NavigationSection::MasterVolume; }
    QList<NumSpin *> navigationFields(const NavigationContext &) const override { return {gainSpin()}; }

    NumSpin *gainSpin() const;
    PixmapSlider *gainSlider() const;
    myPushButton *muteButton() const;

signals:
    void stopLamp();

public slots:
    void SLOT_UpdateGainToSlider(int mGain);
    void SLOT_UpdateGainToEdit(int mGain);
    void on_QButton_GainMute_clicked();

private:
    void setupControls();
    // A volume edit; returns the volume the controls show afterwards.
    int setMasterVolume(int volume);

    std::unique_ptr<Ui::MainGain_Dlg> ui;
};
