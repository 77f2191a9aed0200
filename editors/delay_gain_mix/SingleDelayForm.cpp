// SingleDelayForm: set-up, refresh, the delay edits with their link group,
// polarity, group buttons and the channel button of one delay row.
#include "SingleDelayForm.h"
#include "ui_SingleDelayForm.h"

#include "ButtonFace.h"
#include "records/ChannelTables.h"
#include "CustomButton.h"
#include "records/DeviceData.h"
#include "edit/ModelEdit.h"
#include "edit/ModelEvents.h"
#include "edit/ModelRead.h"
#include "NewDelayDlg.h"
#include "NumSpin.h"
#include "PaneHost.h"
#include "PixmapSlider.h"
#include "UiGlobals.h"
#include "myPushButton.h"

namespace {
int storedDelay(int output)
{
    return ModelRead::mainItem(output).delay();
}
int storedGroup(int output)
{
    // The group in the delay link table, kept apart from the gain dialog's groups.
    return ModelRead::linkGroup(output, ModelEdit::Link::Delay);
}
} // namespace

SingleDelayForm::SingleDelayForm(QWidget *parent)
    : LinkRowForm(parent), m_ImagePrefix(g_ThemeRoot + QStringLiteral("Delay_Uint/")),
      ui(new Ui::SingleDelayForm)
{
    ui->setupUi(this);
    setupControls();
}

SingleDelayForm::~SingleDelayForm() = default;

NumSpin *SingleDelayForm::msSpin() const { return ui->QSpin_DelayMS; }
NumSpin *SingleDelayForm::inchSpin() const { return ui->QSpin_DelayINCH; }
NumSpin *SingleDelayForm::cmSpin() const { return ui->QSpin_DelayCM; }
PixmapSlider *SingleDelayForm::slider() const { return ui->QSlider_Delay; }
myPushButton *SingleDelayForm::phaseButton() const { return ui->QBtn_Phase; }

void SingleDelayForm::setupControls()
{
    ui->label_CHType->hide();

    // The four group buttons are A to D. Group g takes the images of name g - 1, so group 1 shows
    // "A".
    setLinkButtons(ui->QBtn_CH_DelayBTN,
                   {ui->QBtn_GroudA, ui->QBtn_GroudB, ui->QBtn_GroudC, ui->QBtn_GroudD},
                   {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    ui->QBtn_Phase->setFace(faces::polarityButton());
    connect(ui->QBtn_CH_DelayBTN, &QPushButton::clicked, this, &SingleDelayForm::Click_CH_DelayBTN);

    const std::pair<NumSpin *, NumSpinKind> spins[3] = {{ui->QSpin_DelayMS, kSpinDelayMs},
                                                {ui->QSpin_DelayINCH, kSpinDelayInch},
                                                {ui->QSpin_DelayCM, kSpinDelayCm}};
    for (const auto &s : spins) {
        // All three unit fields and the slider hold the same stored value in 0..kDelayMax.
        // showDelayExcept sets that same value on each of them.
        s.first->setValueRange(0, kDelayMax);
        s.first->setKind(s.second, false);
    }

    PixmapSlider *sl = ui->QSlider_Delay;
    sl->setRange(0, kDelayMax);
    sl->setGrooveImages(m_ImagePrefix + QStringLiteral("Delay_SL_Normal"),
                        m_ImagePrefix + QStringLiteral("Delay_SL_Normal"));
    sl->setHandleImages(m_ImagePrefix + QStringLiteral("Delay_Thumb"),
                        m_ImagePrefix + QStringLiteral("Delay_Thumb"));
    sl->setGrooveMargins(2, 2, 2, 0);

    connect(ui->QSpin_DelayMS, &NumSpin::spinValue_Changed, this,
            &SingleDelayForm::SLOT_SpinMSDelayChanged);
    connect(ui->QSpin_DelayINCH, &NumSpin::spinValue_Changed, this,
            &SingleDelayForm::SLOT_SpinINCHDelayChanged);
    connect(ui->QSpin_DelayCM, &NumSpin::spinValue_Changed, this,
            &SingleDelayForm::SLOT_SpinCMDelayChanged);
    connect(sl, &PixmapSlider::valueChanged, this, &SingleDelayForm::SLOT_SliderDelayChanged);
    connect(ui->QBtn_Delay_Add, &CustomButton::mouseClicked, this, &SingleDelayForm::SLOT_DelayAdd);
    connect(ui->QBtn_Delay_Redu, &CustomButton::mouseClicked, this, &SingleDelayForm::SLOT_DelayRedu);
}

SingleDelayForm *SingleDelayForm::row(int output) const
{
    // Siblings are found through the parent NewDelayDlg. On any other parent a row has no
    // siblings, so link marks stay on the row itself.
    auto *dlg = qobject_cast<NewDelayDlg *>(parentWidget());
    return dlg ? dlg->row(output) : nullptr;
}

int SingleDelayForm::linkGroupOf(int output) const
{
    return storedGroup(output);
}

ModelEdit::Result SingleDelayForm::setLinkGroup(int output, int group)
{
    return ModelEdit::setDelayLinkGroup(output, group);
}

void SingleDelayForm::setIndex(int output)
{
    // Outside 0..5 the row stays without an output. Every later method then returns at once on
    // output() < 0.
    if (!setOutput(output))
        return;
    const int type = ModelRead::sysByte(kSysChannelType + output);
    // The type byte indexes the table of names. A type past the end of the table shows "()".
    const QString typeName = type < g_ChTypeNames.size() ? g_ChTypeNames.at(type) : QString();
    ui->label_CHType->setText(QStringLiteral("(%1)").arg(typeName));
    refresh();
}

void SingleDelayForm::showDelay()
{
    showDelayExcept(nullptr);
}

void SingleDelayForm::showDelayExcept(const QObject *except)
{
    if (output() < 0)
        return;
    const int d = storedDelay(output());
    // Each field is set from the same stored value. except skips the control being edited so its
    // typed text stays.
    for (NumSpin *s : {ui->QSpin_DelayCM, ui->QSpin_DelayINCH, ui->QSpin_DelayMS}) {
        if (s != except)
            s->setCheckedValue(d);
    }
    if (ui->QSlider_Delay != except)
        ui->QSlider_Delay->setValue(d, false);
}

void SingleDelayForm::showChange(const ModelChange &c)
{
    if (output() < 0)
        return;
    // A locked change redraws the delay and polarity whichever outputs it touches. The control
    // that made the change, c.origin, is left alone.
    if (c.touches(output(), ModelChange::Delay) || c.locked)
        showDelayExcept(c.origin);
    // Polarity lives in the output's main item, so any change to that item redraws the phase
    // button.
    if (c.touches(output(), ModelChange::Main) || c.locked)
        showPhase();
}

void SingleDelayForm::showPhase()
{
    if (output() < 0)
        return;
    const int polarity = ModelRead::mainItem(output()).polarity;
    ui->QBtn_Phase->setSelected(polarity != 0);
}

void SingleDelayForm::refresh()
{
    if (output() < 0)
        return;
    showDelay();
    showPhase();
    showLinkMarks();
}

void SingleDelayForm::delayEdited(int nDelay, QObject *source)
{
    if (output() < 0)
        return;
    // The edited control keeps its typed text, also when the change reaches it.
    const ModelEvents::Origin origin(source);
    // With Link::Delay the edit can also reach outputs of the same delay link group. Their rows
    // follow through the dialog's connection to the model's changed signal.
    const ModelEdit::Result r = ModelEdit::setDelay(output(), nDelay, ModelEdit::Link::Delay);
    if (r.refused || !r.changed) {
        // Locked, the same delay, or one held at its limit: shown as stored.
        showDelay();
        return;
    }
    // The other controls of the row at once.
    showDelayExcept(source);
}

void SingleDelayForm::SLOT_SpinMSDelayChanged(int nDelay) { delayEdited(nDelay, ui->QSpin_DelayMS); }
void SingleDelayForm::SLOT_SpinINCHDelayChanged(int nDelay) { delayEdited(nDelay, ui->QSpin_DelayINCH); }
void SingleDelayForm::SLOT_SpinCMDelayChanged(int nDelay) { delayEdited(nDelay, ui->QSpin_DelayCM); }
void SingleDelayForm::SLOT_SliderDelayChanged(int nDelay) { delayEdited(nDelay, ui->QSlider_Delay); }

// These buttons act on the slider alone. Nothing in these two slots writes to the model.
void SingleDelayForm::SLOT_DelayAdd() { ui->QSlider_Delay->stepUp(); }
void SingleDelayForm::SLOT_DelayRedu() { ui->QSlider_Delay->stepDown(); }

void SingleDelayForm::on_QBtn_Phase_clicked()
{
    if (output() < 0)
        return;
    // Toggled with Link::Delay, like the delay edit. The button is then read back from the model
    // rather than flipped locally.
    ModelEdit::togglePolarity(output(), ModelEdit::Link::Delay);
    showPhase();
}
