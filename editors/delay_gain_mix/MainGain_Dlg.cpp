// MainGain_Dlg: set-up, refresh and the edits of the master-volume pane.
#include "MainGain_Dlg.h"
#include "ui_MainGain_Dlg.h"

#include "ButtonFace.h"
#include "edit/ModelEdit.h"
#include "NumSpin.h"
#include "PaneHost.h"
#include "PixmapSlider.h"
#include "UiGlobals.h"
#include "myPushButton.h"

namespace {
// Passed to the number field as its offset.
constexpr int kZeroDb = 60;     // the stored volume that reads 0 dB
}

MainGain_Dlg::MainGain_Dlg(QWidget *parent) : QWidget(parent), Pane(this), ui(new Ui::MainGain_Dlg)
{
    ui->setupUi(this);
    setupControls();
    // Each control's edit goes through the model first. Only then is the other control set to what
    // the model holds.
    connect(ui->QSlider_Gain, &PixmapSlider::valueChanged, this, &MainGain_Dlg::SLOT_UpdateGainToEdit);
    connect(ui->QSP_Gain, &NumSpin::spinValue_Changed, this, &MainGain_Dlg::SLOT_UpdateGainToSlider);
}

MainGain_Dlg::~MainGain_Dlg() = default;

NumSpin *MainGain_Dlg::gainSpin() const { return ui->QSP_Gain; }
PixmapSlider *MainGain_Dlg::gainSlider() const { return ui->QSlider_Gain; }
myPushButton *MainGain_Dlg::muteButton() const { return ui->QButton_GainMute; }

void MainGain_Dlg::setupControls()
{
    ui->Qlabel_Func_Text->hide();
    // This text belongs to volume 0. retranslate sets it again.
    ui->QSP_Gain->setSpecialValueText(tr("关闭"));

    PixmapSlider *slider = ui->QSlider_Gain;
    slider->setGrooveImages(g_ThemeOutput + QStringLiteral("MainVol_Back2"),
                            g_ThemeOutput + QStringLiteral("MainVol_Back"));
    const QString thumb = g_ThemeOutput + QStringLiteral("Out_Gain_Thumb");
    slider->setHandleImages(thumb, thumb);
    slider->setGrooveMargins(11, 0, 0, 0);

    ui->QSP_Gain->setValueRange(0, ModelEdit::kMasterVolumeMax);
    slider->setRange(0, ModelEdit::kMasterVolumeMax);
    ui->QSP_Gain->setKind(kSpinMasterVolume, false);
    ui->QSP_Gain->setStep(1);
    ui->QSP_Gain->setOffset(kZeroDb);

    ui->QButton_GainMute->setFace(faces::masterMuteButton());
}

void MainGain_Dlg::refreshPane(bool channelOnly)
{
    // The pane shows only system settings, so a refresh limited to the channel leaves it as it is.
    if (!channelOnly)
        refreshFromData();
}

bool MainGain_Dlg::showsChange(const ModelChange &c) const
{
    // The source is included because the shown volume is the stored one of whichever source is
    // current. The six master-volume bytes are also watched.
    return c.touchesSys(kSysSource) || c.touchesSys(kSysMasterVolume, 6) || c.touchesSys(kSysSoundOn);
}

void MainGain_Dlg::refreshFromData()
{
    const int volume = ModelEdit::masterVolume();
    ui->QSlider_Gain->setValue(volume, false);
    {
        // Any out-of-range warning from setting the field is gathered in this batch, which ends at
        // the closing brace.
        RangeWarningBatch warnings;
        ui->QSP_Gain->setCheckedValue(volume);
    }
    // Selected while the master sound is on.
    ui->QButton_GainMute->setSelected(ModelEdit::masterSoundOn(), false);
}

void MainGain_Dlg::retranslate()
{
    ui->Qlabel_Func_Text->setText(tr("主音量"));
    ui->QSP_Gain->setSpecialValueText(tr("关闭"));
}

int MainGain_Dlg::setMasterVolume(int volume)
{
    emit stopLamp();
    const ModelEdit::Result r = ModelEdit::setMasterVolume(volume);
    // The mute button is read again from the model after the volume edit.
    ui->QButton_GainMute->setSelected(ModelEdit::masterSoundOn(), false);
    // What the model holds: a refused value or a source without a volume
    // shows the stored one.
    return r.refused ? ModelEdit::masterVolume() : r.value;
}

void MainGain_Dlg::SLOT_UpdateGainToSlider(int mGain)
{
    // The slider always takes the model's value. The field is set back only when that value
    // differs from the typed one, as with a refused edit.
    const int shown = setMasterVolume(mGain);
    ui->QSlider_Gain->setValue(shown, false);
    if (shown != mGain)
        ui->QSP_Gain->setCheckedValue(shown);
}

void MainGain_Dlg::SLOT_UpdateGainToEdit(int mGain)
{
    // Mirror of the slot above: the field takes the model's value, and the slider is reset only
    // when it differs from what was dragged.
    const int shown = setMasterVolume(mGain);
    ui->QSP_Gain->setCheckedValue(shown);
    if (shown != mGain)
        ui->QSlider_Gain->setValue(shown, false);
}

void MainGain_Dlg::on_QButton_GainMute_clicked()
{
    paneHost()->pauseLampUpdates();
    // The toggle starts from the model's state, not from the button's look. The button then shows
    // the model's result.
    ModelEdit::setMasterSoundOn(!ModelEdit::masterSoundOn());
    ui->QButton_GainMute->setSelected(ModelEdit::masterSoundOn(), false);
}
