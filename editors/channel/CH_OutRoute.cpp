// CH_OutRoute: set-up, refresh and the edits of one output channel strip.
#include "CH_OutRoute.h"
#include "ui_CH_OutRoute.h"

#include "ButtonFace.h"
#include "CH_Map_Button.h"
#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "LinkButton.h"
#include "edit/ModelEdit.h"
#include "edit/ModelRead.h"
#include "NumSpin.h"
#include "PaneHost.h"
#include "PixmapSlider.h"
#include "UiGlobals.h"
#include "myPushButton.h"

#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace {
// Each accepted phase edit restarts this single-shot delay, so edits 200 ms apart emit updateEQMap
// only once, 500 ms after the last one.
constexpr int kEqMapDelayMs = 500;
constexpr int kGainStep = 10;
// Colour of the frame that paintEvent draws around the strip of the current output.
const QColor kCurrentMark(QStringLiteral("#2ca82c"));
}

// Both the gain field and the slider feed editGain, which writes the model and shows the result on
// both controls, so they stay in step.
CH_OutRoute::CH_OutRoute(QWidget *parent)
    : QWidget(parent), Pane(this), ui(new Ui::CH_OutRoute)
{
    ui->setupUi(this);
    initControls();
    connect(ui->QSpin_CH_Gain, &NumSpin::spinValue_Changed, this,
            &CH_OutRoute::On_Change_GainToSlider);
    connect(ui->QSlider_Gain, &PixmapSlider::valueChanged, this,
            &CH_OutRoute::On_Change_GainToSpin);
    connect(ui->QBtn_Link, &LinkButton::linkClicked, this, &CH_OutRoute::Slot_LinkBtn_Clicked);
}

CH_OutRoute::~CH_OutRoute() = default;

myPushButton *CH_OutRoute::selectButton() const { return ui->QButton_CH; }
myPushButton *CH_OutRoute::polarityButton() const { return ui->QCH_B_Pharse; }
myPushButton *CH_OutRoute::muteButton() const { return ui->QCH_B_Mute; }
NumSpin *CH_OutRoute::gainSpin() const { return ui->QSpin_CH_Gain; }
PixmapSlider *CH_OutRoute::gainSlider() const { return ui->QSlider_Gain; }
QRadioButton *CH_OutRoute::soloButton() const { return ui->QRbtn_Solo; }
NumSpin *CH_OutRoute::phaseSpin() const { return ui->QSP_Phase; }
CH_Map_Button *CH_OutRoute::typeButton() const { return ui->QB_CH_TypeName; }
LinkButton *CH_OutRoute::linkButton() const { return ui->QBtn_Link; }

// The gain field and the slider share the range kOutputGainMin..kOutputGainMax; the phase field
// covers kBassPhaseOff..kBassPhaseMax in steps of one.
void CH_OutRoute::initControls()
{
    setPolarityImages();
    ui->QCH_B_Mute->setFace(faces::muteButton());

    NumSpin *gain = ui->QSpin_CH_Gain;
    gain->setKind(kSpinChannelVolume, false);
    gain->setValueRange(kOutputGainMin, kOutputGainMax);
    gain->setStep(kGainStep);
    gain->setOffset(kGainZero);
    gain->setSpecialValueText(tr("关闭"));
    gain->m_KeepStyle = true;

    PixmapSlider *slider = ui->QSlider_Gain;
    slider->setRange(kOutputGainMin, kOutputGainMax);
    slider->setGrooveImages(g_ThemeOutput + QStringLiteral("SLGAINBack2"),
                            g_ThemeOutput + QStringLiteral("SLGAINBack"));
    const QString thumb = g_ThemeOutput + QStringLiteral("Out_Gain_Thumb");
    slider->setHandleImages(thumb, thumb);
    slider->setGrooveMargins(6, 2, 0, 2);
    slider->setFocusTarget(gain, true);

    NumSpin *phase = ui->QSP_Phase;
    phase->setKind(kSpinBassPhase, false);
    phase->setValueRange(kBassPhaseOff, kBassPhaseMax);
    phase->setStep(1);
    phase->setOffset(kBassPhaseOff);
    phase->m_KeepStyle = true;
    connect(phase, &NumSpin::spinValue_Changed, this, &CH_OutRoute::SLOT_PhaseSpinvalueChanged);

    // Parented to the strip, so it is deleted with it; single-shot, so each start delays one
    // emission only.
    m_EqMapTimer = new QTimer(this);
    m_EqMapTimer->setSingleShot(true);
    connect(m_EqMapTimer, &QTimer::timeout, this, &CH_OutRoute::Slot_UpdateEQMap);
}

void CH_OutRoute::setPolarityImages()
{
    ui->QCH_B_Pharse->setFace(faces::polarityButton());
}

// The clamp turns -1 into 0 and any index past the last output into kOutputCount - 1; the type
// button gets its route last, and setRoute also refreshes its text.
void CH_OutRoute::setRouteID(int route)
{
    m_RouteID = std::clamp(route, 0, kOutputCount - 1);
    ui->QBtn_Link->setRouteID(m_RouteID);
    ui->QButton_CH->setFace(faces::channelNameButton(m_RouteID));
    showSelection();
    ui->QB_CH_TypeName->setRoute(m_RouteID, kClassOutput);
}

// ---- views ------------------------------------------------------------------------

void CH_OutRoute::refreshPane(bool channelOnly)
{
    // The selection mark and the current-output frame are drawn again in both cases, since a
    // change of the current output affects every strip.
    if (channelOnly)
        refreshBassPhase();
    else
        refreshData();
    showSelection();
    update();
}

// Link, solo and type-lock tables and the lock state concern every strip, so any change to them
// refreshes this one as well.
bool CH_OutRoute::showsChange(const ModelChange &c) const
{
    return c.touches(m_RouteID, ModelChange::Main) || c.touchesBand(m_RouteID, phaseBandIndex(m_RouteID))
           || c.touchesSys(kSysChannelType + m_RouteID)
           || c.touchesTables(ModelChange::LRLinks | ModelChange::Solo | ModelChange::TypeLock)
           || c.locked;
}

// While the data are locked the type button keeps its last text; its lock is set only when it
// differs, since setLocked also resets the cursor.
void CH_OutRoute::refreshData()
{
    const ModelRead::ShownStrip shown = ModelRead::shownStrip(m_RouteID);
    const OutputMainItem main = shown.main;
    const bool locked = shown.locked;
    const bool soloed = shown.soloed;
    const bool typeLocked = shown.typeButtonsLocked;
    ui->QCH_B_Pharse->setSelected(main.polarity != 0, false);
    ui->QCH_B_Mute->setSelected(main.soundOn == 0, false);
    showGain(main.gain());
    setSoloChecked(soloed);
    if (!locked)
        ui->QB_CH_TypeName->refreshText();
    if (ui->QB_CH_TypeName->isLocked() != typeLocked)
        setTypeLocked(typeLocked);
    updateLinkButton();
    refreshBassPhase();
}

void CH_OutRoute::refreshBassPhase()
{
    ui->QSP_Phase->setCheckedValue(ModelRead::shownBassPhase(m_RouteID));
}

// Only the slider is clamped to its range; a gain below kOutputGainMin, for example, puts the
// slider at its minimum while the field gets the value as given.
void CH_OutRoute::showGain(int gain)
{
    ui->QSpin_CH_Gain->setCheckedValue(gain);
    ui->QSlider_Gain->setValue(std::clamp(gain, kOutputGainMin, kOutputGainMax), false);
}

// Example: outputs 2 and 3 both in left/right group 1 with output 2 current selects strip 3 too;
// group 0 means unlinked, so two unlinked strips never select each other.
void CH_OutRoute::showSelection()
{
    const ModelRead::CurrentLRLinks links = ModelRead::currentOutputWithLRLinks();
    const int current = links.output;
    bool selected = current == m_RouteID;
    // An out-of-range current output, such as -1, leaves only the direct match, which no clamped
    // route meets.
    if (!selected && current >= 0 && current < kOutputCount)
        selected =
            links.lrGroups[m_RouteID] != 0 && links.lrGroups[m_RouteID] == links.lrGroups[current];
    ui->QButton_CH->setSelected(selected, false);
}

// The gain field's special text is a translated string, so it is set again here.
void CH_OutRoute::retranslate()
{
    ui->QRbtn_Solo->setText(tr("独奏"));
    ui->QBtn_Link->setText(QString());
    ui->QB_CH_TypeName->retranslate();
    ui->QBtn_Link->retranslate();
    ui->QSpin_CH_Gain->setSpecialValueText(tr("关闭"));
    setPolarityImages();
}

void CH_OutRoute::setSelected(bool selected)
{
    ui->QButton_CH->setSelected(selected, false);
    update();
}

bool CH_OutRoute::isSelected() const
{
    return ui->QButton_CH->isSelected();
}

void CH_OutRoute::updateLinkButton()
{
    ui->QBtn_Link->update();
}

void CH_OutRoute::setPhaseSpinEnabled(bool enabled)
{
    ui->QSP_Phase->setEnabled(enabled);
}

bool CH_OutRoute::isPhaseSpinEnabled() const
{
    return ui->QSP_Phase->isEnabled();
}

void CH_OutRoute::setSoloChecked(bool checked)
{
    const QSignalBlocker block(ui->QRbtn_Solo);
    ui->QRbtn_Solo->setChecked(checked);
}

void CH_OutRoute::refreshTypeButton()
{
    ui->QB_CH_TypeName->refreshText();
}

void CH_OutRoute::setTypeLocked(bool locked)
{
    ui->QB_CH_TypeName->setLocked(locked);
}

// The frame stops two pixels short of the right and bottom edges, which keeps the one-pixel
// outline inside the widget.
void CH_OutRoute::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_RouteID != g_CurOutput)
        return;
    QPainter painter(this);
    painter.setPen(QPen(kCurrentMark, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 2, height() - 2);
}

// ---- edits --------------------------------------------------------------------------

void CH_OutRoute::on_QButton_CH_clicked()
{
    paneHost()->selectOutput(m_RouteID);
}

// A refused edit shows the whole strip again, undoing the state the button gave itself on the
// click.
void CH_OutRoute::on_QCH_B_Pharse_clicked()
{
    const ModelEdit::Result r = ModelEdit::togglePolarity(m_RouteID);
    if (r.refused) {
        refreshData();
        return;
    }
    ui->QCH_B_Pharse->setSelected(r.value != 0, false);
}

void CH_OutRoute::on_QCH_B_Mute_clicked()
{
    // The request inverts the model's mute state, not the button's, so a button that shows a stale
    // state cannot invert the edit.
    const bool muted = ModelRead::mainItem(m_RouteID).soundOn == 0;
    const ModelEdit::Result r = ModelEdit::setMuted(m_RouteID, !muted);
    if (r.refused) {
        refreshData();
        return;
    }
    ui->QCH_B_Mute->setSelected(r.value != 0, false);
}

void CH_OutRoute::On_Change_GainToSlider(int m_Gain)
{
    editGain(m_Gain);
}

void CH_OutRoute::On_Change_GainToSpin(int m_Gain)
{
    editGain(m_Gain);
}

// The returned value, which the edit path keeps within range, is shown on both field and slider,
// so a slider move updates the field and the reverse.
void CH_OutRoute::editGain(int gain)
{
    const ModelEdit::Result r = ModelEdit::setOutputGain(m_RouteID, gain);
    if (r.refused) {
        refreshData();
        return;
    }
    showGain(r.value);
    if (!r.changed)
        return;
    // A gain step un-mutes the output.
    ui->QCH_B_Mute->setSelected(false, false);
}

// The toggle's result is not used; the model is read back afterwards.
void CH_OutRoute::on_QRbtn_Solo_clicked()
{
    ModelEdit::toggleSolo(m_RouteID);
    const bool soloed = ModelRead::soloed(m_RouteID);
    // The radio button checks itself on a click; the model decides.
    setSoloChecked(soloed);
    refreshData();
}

// A refused edit restores only the phase field; the EQ redraw is scheduled only when the value
// really changed.
void CH_OutRoute::SLOT_PhaseSpinvalueChanged(int mphase)
{
    const ModelEdit::Result r = ModelEdit::setBassPhase(m_RouteID, mphase);
    if (r.refused) {
        refreshBassPhase();
        return;
    }
    ui->QSP_Phase->setCheckedValue(r.value);
    if (r.changed)
        m_EqMapTimer->start(kEqMapDelayMs);
}

void CH_OutRoute::Slot_UpdateEQMap()
{
    m_EqMapTimer->stop();
    emit updateEQMap();
}

void CH_OutRoute::Slot_LinkBtn_Clicked()
{
    paneHost()->showLinkedStrips();
    update();
}

QList<NumSpin *> CH_OutRoute::navigationFields(const NavigationContext &context) const
{
    // findChildren collects every NumSpin below the strip, the gain and phase fields among them,
    // in child order; otherwise only the gain field takes part.
    if (context.phaseUnlocked && isPhaseSpinEnabled())
        return findChildren<NumSpin *>();
    return {gainSpin()};
}
