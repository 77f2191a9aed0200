// SingleGainForm: set-up, refresh, the gain edits with their link group,
// the mute, the group buttons and the channel button of one gain row.
#include "SingleGainForm.h"
#include "ui_SingleGainForm.h"

#include "CH_GainDlg.h"
#include "ChannelTables.h"
#include "CustomButton.h"
#include "DeviceData.h"
#include "ModelEdit.h"
#include "NumSpin.h"
#include "PaneHost.h"
#include "PixmapSlider.h"
#include "UiGlobals.h"
#include "myPushButton.h"

#include <QMutexLocker>

namespace {
constexpr int kGainStep = 10;   // display scale: raw steps per dB

OutputMainItem storedMain(int output)
{
    QMutexLocker lock(&g_ModelMutex);
    return g_CurData.out[output].main;
}
int storedGroup(int output)
{
    QMutexLocker lock(&g_ModelMutex);
    return g_GainLinkGroup[output];
}
} // namespace

SingleGainForm::SingleGainForm(QWidget *parent)
    : QWidget(parent), m_ImagePrefix(g_ThemeRoot + QStringLiteral("Delay_Uint/")),
      ui(new Ui::SingleGainForm)
{
    ui->setupUi(this);
    setupControls();
}

SingleGainForm::~SingleGainForm() = default;

NumSpin *SingleGainForm::gainSpin() const { return ui->QSpin_CHGain; }
PixmapSlider *SingleGainForm::slider() const { return ui->QSlider_CHGain; }
myPushButton *SingleGainForm::muteButton() const { return ui->QBtn_Mute; }
myPushButton *SingleGainForm::channelButton() const { return ui->QBtn_CH_GainBTN; }

myPushButton *SingleGainForm::groupButton(int group) const
{
    switch (group) {
    case 1: return ui->QBtn_GroudA;
    case 2: return ui->QBtn_GroudB;
    default: return nullptr;
    }
}

void SingleGainForm::setupControls()
{
    m_Output = -1;
    const char *const letters[2] = {"GainA", "GainB"};
    for (int g = 1; g <= 2; ++g) {
        const QString base = g_ThemeButton + QLatin1String(letters[g - 1]);
        groupButton(g)->setImages(base + QStringLiteral("_Normal"), base + QStringLiteral("_Focus"),
                                  base + QStringLiteral("_Sel"), base + QStringLiteral("_Sel"),
                                  QString(), QString());
    }
    const QString muteSel = g_ThemeOutput + QStringLiteral("MUTESel");
    ui->QBtn_Mute->setImages(g_ThemeOutput + QStringLiteral("MUTENormal"),
                             g_ThemeOutput + QStringLiteral("MUTEFocus"), muteSel, muteSel,
                             QString(), QString());

    NumSpin *spin = ui->QSpin_CHGain;
    spin->setKind(kSpinChannelVolume, false);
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
    connect(ui->QBtn_Delay_Add, &CustomButton::mouseClicked, this, &SingleGainForm::Delay_Add_clicked);
    connect(ui->QBtn_Delay_Redu, &CustomButton::mouseClicked, this, &SingleGainForm::Delay_Redu_clicked);
}

SingleGainForm *SingleGainForm::row(int output) const
{
    auto *dlg = qobject_cast<CH_GainDlg *>(parentWidget());
    return dlg ? dlg->row(output) : nullptr;
}

int SingleGainForm::group() const
{
    return m_Output < 0 ? 0 : storedGroup(m_Output);
}

void SingleGainForm::setIndex(int output)
{
    if (output < 0 || output >= kOutputCount)
        return;
    m_Output = output;
    const QString n = QString::number(output + 1);
    const QString base = g_ThemeRoot + QStringLiteral("CH_TypeName/CHTypeName_");
    ui->QBtn_CH_GainBTN->setImages(base + QStringLiteral("Normal_") + n,
                                   base + QStringLiteral("Focus_") + n,
                                   base + QStringLiteral("Sel_") + n, QString(), QString(), QString());
    if (g_CurOutput == output)
        ui->QBtn_CH_GainBTN->setSelected(true);
    refresh();
}

void SingleGainForm::showGain()
{
    if (m_Output < 0)
        return;
    const OutputMainItem m = storedMain(m_Output);
    // Selected = muted (the master pane's mute button reads the other way).
    ui->QBtn_Mute->setSelected(m.soundOn == 0);
    ui->QSpin_CHGain->setCheckedValue(m.gain());
    ui->QSlider_CHGain->setValue(m.gain(), false);
}

void SingleGainForm::refresh()
{
    if (m_Output < 0)
        return;
    showGain();
    const int g = group();
    for (int i = 1; i <= 2; ++i)
        groupButton(i)->setSelected(g == i);
    if (m_Output != g_CurOutput)
        ui->QBtn_CH_GainBTN->setSelected(false);
    if (m_Output == kOutputCount - 1)
        markLinkedRows();
}

void SingleGainForm::markLinkedRows()
{
    if (g_CurOutput < 0 || g_CurOutput >= kOutputCount)
        return;
    const int current = storedGroup(g_CurOutput);
    if (current == 0)
        return;
    for (int i = 0; i < kOutputCount; ++i) {
        SingleGainForm *r = row(i);
        if (i != g_CurOutput && r && storedGroup(i) == current)
            r->channelButton()->setSelected(true);
    }
}

void SingleGainForm::unmarkUnlinkedRows()
{
    if (g_CurOutput < 0 || g_CurOutput >= kOutputCount)
        return;
    const int own = group();
    if (m_Output == g_CurOutput) {
        for (int i = 0; i < kOutputCount; ++i) {
            const int g = storedGroup(i);
            SingleGainForm *r = row(i);
            if (r && g != 0 && g != own)
                r->channelButton()->setSelected(false);
        }
    } else if (own != storedGroup(g_CurOutput)) {
        ui->QBtn_CH_GainBTN->setSelected(false);
    }
}

void SingleGainForm::gainEdited(int gain, QObject *source)
{
    if (m_Output < 0)
        return;
    const ModelEdit::Result r = ModelEdit::setOutputGain(m_Output, gain, ModelEdit::Link::Gain);
    if (r.refused || !r.changed) {
        // Locked, or the gain it already has: shown as stored.
        showGain();
        return;
    }
    // The other control of the row (the edited one keeps its text), and the
    // mute that the change lifted.
    const int g = storedMain(m_Output).gain();
    if (source != ui->QSpin_CHGain)
        ui->QSpin_CHGain->setCheckedValue(g);
    if (source != ui->QSlider_CHGain)
        ui->QSlider_CHGain->setValue(g, false);
    ui->QBtn_Mute->setSelected(false);
    paneHost()->refreshStrip(m_Output);
    for (int j : r.linked) {
        if (SingleGainForm *other = row(j))
            other->showGain();
        paneHost()->refreshStrip(j);
    }
}

void SingleGainForm::SLOT_CHGain_Changed(int mGain) { gainEdited(mGain, ui->QSpin_CHGain); }
void SingleGainForm::SLOT_Slider_Changed(int mGain) { gainEdited(mGain, ui->QSlider_CHGain); }

void SingleGainForm::Delay_Add_clicked() { ui->QSlider_CHGain->stepUp(); }
void SingleGainForm::Delay_Redu_clicked() { ui->QSlider_CHGain->stepDown(); }

void SingleGainForm::on_QBtn_Mute_clicked()
{
    if (m_Output < 0)
        return;
    const ModelEdit::Result r = ModelEdit::toggleMuted(m_Output, ModelEdit::Link::LeftRight);
    showGain();
    if (r.refused)
        return;
    for (int j : r.linked) {
        paneHost()->refreshStrip(j);
        if (SingleGainForm *other = row(j))
            other->showGain();
    }
    paneHost()->refreshStrip(m_Output);
}

void SingleGainForm::groupClicked(int g)
{
    if (m_Output < 0)
        return;
    const bool wasSelected = groupButton(g)->isSelected();
    const ModelEdit::Result r = ModelEdit::setGainLinkGroup(m_Output, wasSelected ? 0 : g);
    const int now = group();
    for (int i = 1; i <= 2; ++i)
        groupButton(i)->setSelected(now == i);
    if (r.refused)
        return;
    unmarkUnlinkedRows();
    markLinkedRows();
}

void SingleGainForm::on_QBtn_CH_GainBTN_clicked()
{
    if (m_Output < 0)
        return;
    paneHost()->selectOutput(m_Output);
    for (int i = 0; i < kOutputCount; ++i) {
        if (SingleGainForm *r = row(i))
            r->channelButton()->setSelected(i == m_Output);
    }
    markLinkedRows();
}
