// OutEQControls: set-up, refresh and the edits of one EQ band column.
#include "OutEQControls.h"
#include "ui_OutEQControls.h"

#include "ButtonFace.h"
#include "records/DeviceData.h"
#include "edit/ModelEdit.h"
#include "edit/ModelRead.h"
#include "NumLabel.h"
#include "NumSpin.h"
#include "PixmapSlider.h"
#include "UiGlobals.h"
#include "myPushButton.h"

#include <algorithm>

namespace {
// Colours of the band number: the first when not highlighted, the second when highlighted.
const QString kLabelColour = QStringLiteral("#dee0e2");
const QString kLabelSelectedColour = QStringLiteral("#36d536");
constexpr int kGainStep = 10;       // tenths of a dB per shown unit
}

OutEQControls::OutEQControls(QWidget *parent)
    : QWidget(parent), Pane(this), ui(new Ui::OutEQControls)
{
    ui->setupUi(this);

    ui->QLabel_EQ_Number->setTextColor(kLabelColour);

    // Spin and slider share the stored gain range, so both hold the same raw value; each spin step
    // moves it by kGainStep raw units around kGainZero.
    ui->QSpin_EQDB->setKind(kSpinEqGain, false);
    ui->QSpin_EQDB->setValueRange(kBandGainMin, kBandGainMax);
    ui->QSpin_EQDB->setStep(kGainStep);
    ui->QSpin_EQDB->setOffset(kGainZero);
    ui->QSpin_EQBW->setKind(kSpinQ, false);
    ui->QSpin_EQBW->setValueRange(0, kBandwidthMax);
    ui->QSpin_EQBW->setStep(1);
    ui->QSpin_Freq->setKind(kSpinEqFreq, false);
    ui->QSpin_Freq->setValueRange(kFreqMin, kFreqMax);
    ui->QSpin_Freq->setStep(1);
    for (NumSpin *spin : {ui->QSpin_EQDB, ui->QSpin_EQBW, ui->QSpin_Freq})
        spin->m_KeepStyle = true;

    PixmapSlider *slider = ui->QSlider_DB;
    slider->setGrooveImages(g_ThemeOutput + QStringLiteral("EQ2"),
                            g_ThemeOutput + QStringLiteral("EQ"));
    const QString thumb = g_ThemeOutput + QStringLiteral("Out_Gain_Thumb");
    slider->setHandleImages(thumb, thumb);
    slider->setGrooveMargins(5, 2, 0, 3);
    slider->setRange(kBandGainMin, kBandGainMax);
    slider->setFocusTarget(ui->QSpin_EQDB, true);

    ui->QB_ByPass->setFace(faces::eqBypassButton());

    // Slots without the on_ naming are connected here; on_QB_ByPass_clicked is connected by name
    // in setupUi.
    connect(ui->QSpin_Freq, &NumSpin::spinValue_Changed, this, &OutEQControls::On_Change_EQFreq);
    connect(ui->QSpin_EQBW, &NumSpin::spinValue_Changed, this, &OutEQControls::On_Change_EQBW);
    connect(ui->QSpin_EQDB, &NumSpin::spinValue_Changed, this, &OutEQControls::On_Change_EditDB);
    connect(slider, &PixmapSlider::valueChanged, this, &OutEQControls::On_ChangeSliderDB);
}

OutEQControls::~OutEQControls() = default;

NumSpin *OutEQControls::gainSpin() const { return ui->QSpin_EQDB; }
NumSpin *OutEQControls::bandwidthSpin() const { return ui->QSpin_EQBW; }
NumSpin *OutEQControls::frequencySpin() const { return ui->QSpin_Freq; }
PixmapSlider *OutEQControls::gainSlider() const { return ui->QSlider_DB; }
myPushButton *OutEQControls::bypassButton() const { return ui->QB_ByPass; }

void OutEQControls::setEQNumber(int band)
{
    // Clamped so that the label and the model reads stay in range: band -1 becomes 0 and is
    // labelled 1, and any band past the table becomes kBandCount - 1.
    m_Band = std::clamp(band, 0, kBandCount - 1);
    ui->QLabel_EQ_Number->setText(QString::number(m_Band + 1));
}

void OutEQControls::refreshPane(bool /*channelOnly*/)
{
    const ModelRead::CurrentMode mode = ModelRead::currentOutputMode();
    // The route is taken before refreshData, which reads through route(); in the other order the
    // column would show the previous output.
    m_RouteID = mode.output;
    const bool geq = mode.geq;
    refreshData();
    // In GEQ mode only the gain stays editable.
    setFreqBwEnabled(!geq);
}

bool OutEQControls::showsChange(const ModelChange &c) const
{
    // This covers its own band of its own output, any main change of that output such as its EQ
    // mode, and any change flagged as locked.
    return c.touchesBand(m_RouteID, m_Band) || c.touches(m_RouteID, ModelChange::Main) || c.locked;
}

QList<NumSpin *> OutEQControls::navigationFields(const NavigationContext &context) const
{
    // Outputs 0 and 1 walk the columns with band index 0..9, the others 0..4: band 7 is walked on
    // output 1 and skipped on output 3.
    const int walked = context.output <= 1 ? 10 : 5;
    if (m_Band >= walked)
        return {};
    if (!context.peqMode)
        return {gainSpin()};
    return {gainSpin(), bandwidthSpin(), frequencySpin()};
}

void OutEQControls::refreshData()
{
    const int output = route();
    // The defaults while locked; the phase band carrying the bass phase
    // shows its default frequency.
    const ModelRead::ShownBand shown = ModelRead::shownBand(output, m_Band);
    const EqBand band = shown.band;
    const bool locked = shown.locked;
    const int frequency = shown.frequency;
    // Device data are untrusted: out-of-range values are clamped, and the
    // refresh that meets them says so once.
    RangeWarningBatch warnings;
    ui->QSpin_EQBW->setCheckedValue(band.bandwidth());
    ui->QSpin_EQDB->setCheckedValue(band.gainValue());
    ui->QSpin_Freq->setCheckedValue(frequency);
    ui->QSlider_DB->setValue(band.gainValue(), false);
    // The lamp is lit when the band's gain differs from kGainZero, and never while locked.
    ui->QB_ByPass->setSelected(!locked && band.gainValue() != kGainZero, false);
}

void OutEQControls::setHighlighted(bool highlighted)
{
    ui->QLabel_EQ_Number->setTextColor(highlighted ? kLabelSelectedColour : kLabelColour);
}

void OutEQControls::setFreqBwEnabled(bool enabled)
{
    ui->QSpin_Freq->setEnabled(enabled);
    ui->QSpin_EQBW->setEnabled(enabled);
}

void OutEQControls::focusGainSpin()
{
    ui->QSpin_EQDB->setFocus(Qt::OtherFocusReason);
}

// Shared by both gain controls and the bypass toggle, so spin, slider and lamp agree after each of
// those edits.
void OutEQControls::showGain(int gain)
{
    ui->QSpin_EQDB->setCheckedValue(gain);
    ui->QSlider_DB->setValue(gain, false);
    ui->QB_ByPass->setSelected(gain != kGainZero, false);
}

// ---- edits ---------------------------------------------------------------------------

void OutEQControls::showEdit(const ModelEdit::Result &r, const std::function<void(int)> &show)
{
    // A refused edit puts the column back to the model.
    if (r.refused) {
        refreshData();
        return;
    }
    // The value written back is the one the edit path kept, which can differ from the one the user
    // entered.
    show(r.value);
    // An edit that left the model as it was emits nothing.
    if (r.changed)
        emit eqChanged(m_Band);
}

void OutEQControls::On_Change_EQFreq(int m_Freq)
{
    const ModelEdit::Result r = ModelEdit::setBandFrequency(route(), m_Band, m_Freq);
    showEdit(r, [this](int v) { ui->QSpin_Freq->setCheckedValue(v); });
}

void OutEQControls::On_Change_EQBW(int m_BW)
{
    // Also reports a band whose bass phase was cancelled while its index
    // stayed the same: the graph and the strip must show the cancelled phase.
    const ModelEdit::Result r = ModelEdit::setBandBandwidth(route(), m_Band, m_BW);
    showEdit(r, [this](int v) { ui->QSpin_EQBW->setCheckedValue(v); });
}

void OutEQControls::On_Change_EditDB(int m_dB)
{
    editGain(m_dB);
}

void OutEQControls::On_ChangeSliderDB(int m_dB)
{
    editGain(m_dB);
}

// Spin and slider both end here; showGain then writes the kept gain into both, so the control that
// did not move follows.
void OutEQControls::editGain(int gain)
{
    const ModelEdit::Result r = ModelEdit::setBandGain(route(), m_Band, gain);
    showEdit(r, [this](int v) { showGain(v); });
}

void OutEQControls::on_QB_ByPass_clicked()
{
    // The toggle's outcome is a gain, shown like any gain edit, so the lamp follows the band's new
    // gain.
    const ModelEdit::Result r = ModelEdit::toggleBandBypass(route(), m_Band);
    showEdit(r, [this](int v) { showGain(v); });
}

void OutEQControls::submit_EQ_Changed()
{
    // Announces this band with no edit of its own.
    emit eqChanged(m_Band);
}
