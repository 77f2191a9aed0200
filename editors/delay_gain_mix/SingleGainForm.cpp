// SingleGainForm: set-up, refresh, the gain edits with their link group,
// the mute, the group buttons and the channel button of one gain row.
#include "SingleGainForm.h"
#include "ui_SingleGainForm.h"

#include "ButtonFace.h"
#include "CH_GainDlg.h"
#include "records/ChannelTables.h"
#include "CustomButton.h"
#include "records/DeviceData.h"
#include "edit/ModelEdit.h"
#include "edit/ModelEvents.h"
#include "edit/ModelRead.h"
#include "NumSpin.h"
#include "PaneHost.h"
#include "PixmapSlider.h"
#include "UiGlobals.h"
#include "myPushButton.h"

namespace {
// Used by storedMain and storedGroup below; they are the row's only reads of stored data in this
// file.
constexpr int kGainStep = 10;   // display scale: raw steps per dB

// The output's stored main item; showGainExcept takes both the gain and the soundOn flag from it.
OutputMainItem storedMain(int output)
{
    return ModelRead::mainItem(output);
}
// The output's stored gain link group; linkGroupOf returns it so LinkRowForm can find and mark the
// rows of the same group.
int storedGroup(int output)
{
    return ModelRead::linkGroup(output, ModelEdit::Link::Gain);
}
} // namespace

// m_ImagePrefix is declared before ui in the header, so it is built first and is ready when
// setupControls uses it for the slider's groove images.
SingleGainForm::SingleGainForm(QWidget *parent)
    : LinkRowForm(parent), m_ImagePrefix(g_ThemeRoot + QStringLiteral("Delay_Uint/")),
      ui(new Ui::SingleGainForm)
{
    // setupUi must run before setupControls, which reaches every widget through ui.
    ui->setupUi(this);
    setupControls();
}

SingleGainForm::~SingleGainForm() = default;

NumSpin *SingleGainForm::gainSpin() const { return ui->QSpin_CHGain; }
PixmapSlider *SingleGainForm::slider() const { return ui->QSlider_CHGain; }
myPushButton *SingleGainForm::muteButton() const { return ui->QBtn_Mute; }

void SingleGainForm::setupControls()
{
    // The group buttons are passed in the order A, B, matching groupClicked(1) and groupClicked(2)
    // in the header's slots.
    setLinkButtons(ui->QBtn_CH_GainBTN, {ui->QBtn_GroudA, ui->QBtn_GroudB},
                   {QStringLiteral("GainA"), QStringLiteral("GainB")});
    ui->QBtn_Mute->setFace(faces::muteButton());

    NumSpin *spin = ui->QSpin_CHGain;
    spin->setKind(kSpinChannelVolume, false);
    // The spin and the slider get the same range, so a value from either control is valid for the
    // other.
    spin->setValueRange(kOutputGainMin, kOutputGainMax);
    spin->setStep(kGainStep);
    spin->setOffset(kGainZero);
    spin->setSpecialValueText(tr("关闭"));

    PixmapSlider *sl = ui->QSlider_CHGain;
    sl->setRange(kOutputGainMin, kOutputGainMax);
    sl->setGrooveImages(m_ImagePrefix + QStringLiteral("Gain_SL_Focus"),
                        m_ImagePrefix + QStringLiteral("Gain_SL_Normal"));
    const QString thumb = g_ThemeOutput + QStringLiteral("Out_Gain_Thumb");
    sl->setHandleImages(thumb, thumb);
    sl->setGrooveMargins(5, 1, 0, 4);

    connect(spin, &NumSpin::spinValue_Changed, this, &SingleGainForm::SLOT_CHGain_Changed);
    connect(sl, &PixmapSlider::valueChanged, this, &SingleGainForm::SLOT_Slider_Changed);
    // The plus and minus buttons step the slider, not the spin; the slider's valueChanged then
    // carries the new gain through SLOT_Slider_Changed, just like a drag.
    connect(ui->QBtn_Delay_Add, &CustomButton::mouseClicked, this, &SingleGainForm::Delay_Add_clicked);
    connect(ui->QBtn_Delay_Redu, &CustomButton::mouseClicked, this, &SingleGainForm::Delay_Redu_clicked);
}

// Sibling rows are reached through the parent CH_GainDlg; a row not parented to that dialog
// returns nullptr, and then no sibling row is found.
SingleGainForm *SingleGainForm::row(int output) const
{
    auto *dlg = qobject_cast<CH_GainDlg *>(parentWidget());
    return dlg ? dlg->row(output) : nullptr;
}

int SingleGainForm::linkGroupOf(int output) const
{
    return storedGroup(output);
}

ModelEdit::Result SingleGainForm::setLinkGroup(int output, int group)
{
    return ModelEdit::setGainLinkGroup(output, group);
}

void SingleGainForm::setIndex(int output)
{
    // Refreshes only when setOutput returns true.
    if (setOutput(output))
        refresh();
}

void SingleGainForm::showGain()
{
    showGainExcept(nullptr);
}

void SingleGainForm::showGainExcept(const QObject *except)
{
    // A negative output means no output has been assigned yet, so there is nothing to read.
    if (output() < 0)
        return;
    const OutputMainItem m = storedMain(output());
    // Selected = muted (the master pane's mute button reads the other way).
    ui->QBtn_Mute->setSelected(m.soundOn == 0);
    // Controls are compared by address with except; a nullptr except updates both the spin and the
    // slider.
    if (ui->QSpin_CHGain != except)
        ui->QSpin_CHGain->setCheckedValue(m.gain());
    if (ui->QSlider_CHGain != except)
        ui->QSlider_CHGain->setValue(m.gain(), false);
}

void SingleGainForm::showChange(const ModelChange &c)
{
    // Redraws when the change touches this output's main item or reports locked, so a refused edit
    // shows the stored values again; origin skips the control that made the edit.
    if (output() >= 0 && (c.touches(output(), ModelChange::Main) || c.locked))
        showGainExcept(c.origin);
}

void SingleGainForm::refresh()
{
    if (output() < 0)
        return;
    showGain();
    showLinkMarks();
}

void SingleGainForm::gainEdited(int gain, QObject *source)
{
    if (output() < 0)
        return;
    // The edited control keeps its typed text, also when the change reaches it.
    const ModelEvents::Origin origin(source);
    // Link::Gain passes the same difference to this output's gain group: a change from 500 to 520
    // moves a group member from 300 to 320, limited to 0..600.
    const ModelEdit::Result r = ModelEdit::setOutputGain(output(), gain, ModelEdit::Link::Gain);
    if (r.refused || !r.changed) {
        // Locked, or the gain it already has: shown as stored.
        showGain();
        return;
    }
    // The other control of the row and the mute that the change lifted, at once.
    showGainExcept(source);
}

// The source tells gainEdited which control to leave alone when redrawing.
void SingleGainForm::SLOT_CHGain_Changed(int mGain) { gainEdited(mGain, ui->QSpin_CHGain); }
void SingleGainForm::SLOT_Slider_Changed(int mGain) { gainEdited(mGain, ui->QSlider_CHGain); }

void SingleGainForm::Delay_Add_clicked() { ui->QSlider_CHGain->stepUp(); }
void SingleGainForm::Delay_Redu_clicked() { ui->QSlider_CHGain->stepDown(); }

void SingleGainForm::on_QBtn_Mute_clicked()
{
    if (output() < 0)
        return;
    // Mute follows the left/right link rather than the gain groups; showGain then redraws the mute
    // and both controls, because it skips no origin.
    ModelEdit::toggleMuted(output(), ModelEdit::Link::LeftRight);
    showGain();
}
