// HLP_Dlg: set-up, refresh and the edits of the crossover editor.
#include "HLP_Dlg.h"
#include "ui_HLP_Dlg.h"

#include "ButtonFace.h"
#include "ComBoxBtn.h"
#include "records/DeviceData.h"
#include "edit/ModelRead.h"
#include "NumSpin.h"

#include <QSignalBlocker>
#include <QStandardItemModel>
#include <algorithm>

using ModelEdit::Side;

namespace {

// The family list's entry after the three families: shown, never chosen.
constexpr int kNullFamilyIndex = kFamilyCount;

// One side's stored crossover, read once so that the frequency, slope and family controls of that
// side show the same snapshot.
struct SideData {
    int freq = 0;
    int slope = 0;
    int family = 0;
    bool off = false;
};

SideData sideData(int output, Side side)
{
    const ModelRead::CrossoverState o = ModelRead::crossoverState(output);
    SideData d;
    if (side == Side::HighPass) {
        d = {o.crossover.hpFreq(), o.crossover.hpSlope, o.crossover.hpFamily, o.off.hpOff != 0};
    } else {
        d = {o.crossover.lpFreq(), o.crossover.lpSlope, o.crossover.lpFamily, o.off.lpOff != 0};
    }
    return d;
}

} // namespace

HLP_Dlg::HLP_Dlg(QWidget *parent) : QWidget(parent), Pane(this), ui(new Ui::HLP_Dlg)
{
    ui->setupUi(this);
    initControls();
}

HLP_Dlg::~HLP_Dlg() = default;

NumSpin *HLP_Dlg::frequencySpin(Side side) const
{
    return side == Side::HighPass ? ui->QSP_Hi_Freq : ui->QSP_Lo_Freq;
}

ComBoxBtn *HLP_Dlg::slopeCombo(Side side) const
{
    return side == Side::HighPass ? ui->QComBox_HiOct : ui->QComBox_LoOct;
}

ComBoxBtn *HLP_Dlg::familyCombo(Side side) const
{
    return side == Side::HighPass ? ui->QComBox_HiType : ui->QComBox_LoType;
}

int HLP_Dlg::output()
{
    // Bounded to 0..kOutputCount-1 so that reads and edits stay inside the output table: a current
    // output of -1 is treated as output 0.
    return std::clamp(ModelRead::currentOutput(), 0, kOutputCount - 1);
}

void HLP_Dlg::initControls()
{
    for (ComBoxBtn *combo : {ui->QComBox_HiOct, ui->QComBox_HiType, ui->QComBox_LoOct,
                             ui->QComBox_LoType}) {
        combo->setFace(faces::crossoverBox());
    }
    for (NumSpin *spin : {ui->QSP_Hi_Freq, ui->QSP_Lo_Freq}) {
        spin->setKind(kSpinCrossoverFreq, false);
        spin->setValueRange(kFreqMin, kFreqMax);
        spin->setStep(1);
    }
    // The combo slots follow Qt's on_<object>_<signal> naming and are connected by setupUi; these
    // two spin slots do not, so they are connected here.
    connect(ui->QSP_Hi_Freq, &NumSpin::spinValue_Changed, this, &HLP_Dlg::SLOT_HiFreq_SpinChanged);
    connect(ui->QSP_Lo_Freq, &NumSpin::spinValue_Changed, this, &HLP_Dlg::SLOT_LoFreq_SpinChanged);
    fillLists();
}

void HLP_Dlg::fillLists()
{
    const QStringList slopes{QStringLiteral("6dB/Oct"), QStringLiteral("12dB/Oct"),
                             QStringLiteral("18dB/Oct"), QStringLiteral("24dB/Oct"), tr("关闭")};
    // List positions are the stored family codes, and the shown-only entry sits at kFamilyCount.
    const QStringList families{tr("宁克-锐"), tr("巴特沃斯"), tr("贝塞尔"), tr("空")};
    for (Side side : {Side::HighPass, Side::LowPass}) {
        ComBoxBtn *slope = slopeCombo(side);
        // Blocked while the list is cleared and refilled, because those index changes would
        // otherwise reach editSlope or editFamily and write to the model.
        const QSignalBlocker slopeBlock(slope);
        slope->clear();
        slope->addItems(slopes);
        ComBoxBtn *family = familyCombo(side);
        const QSignalBlocker familyBlock(family);
        family->clear();
        family->addItems(families);
        // "空" is only shown (6 dB/Oct has no family): neither the list nor
        // the wheel nor the keys may choose it.
        if (auto *model = qobject_cast<QStandardItemModel *>(family->model()))
            model->item(kNullFamilyIndex)->setEnabled(false);
    }
}

void HLP_Dlg::refreshPane(bool /*channelOnly*/)
{
    refreshData();
}

void HLP_Dlg::refreshData()
{
    const int o = output();
    // Its lifetime spans both sides, so the out-of-range values met anywhere in this refresh are
    // reported together.
    RangeWarningBatch warnings;
    for (Side side : {Side::HighPass, Side::LowPass}) {
        const SideData d = sideData(o, side);
        NumSpin *spin = frequencySpin(side);
        spin->setCheckedValue(d.freq);
        // An off side keeps its frequency shown but greyed; its slope list stays enabled so that
        // the side can be switched on again.
        spin->setEnabled(!d.off);
        ComBoxBtn *slope = slopeCombo(side);
        const QSignalBlocker block(slope);
        // A stored slope the list does not offer shows no entry: any choice
        // then changes the index and is written.
        slope->setCurrentIndex(d.off ? ModelEdit::kSlopeOffIndex
                                     : (d.slope >= 0 && d.slope < kSlopeCount ? d.slope : -1));
    }
    // The family lists depend on the slope just shown, so they come last.
    refreshTypeCombos();
}

void HLP_Dlg::refreshTypeCombos()
{
    const int o = output();
    for (Side side : {Side::HighPass, Side::LowPass}) {
        const SideData d = sideData(o, side);
        ComBoxBtn *family = familyCombo(side);
        const QSignalBlocker block(family);
        // A side that is on at slope code 0 has no family, so it shows the disabled entry and its
        // list is greyed. For example, on with slope 0 and family 2 shows entry kFamilyCount,
        // while off with slope 0 and family 2 shows entry 2 and stays enabled.
        const bool firstOrder = !d.off && d.slope == 0;
        // An unknown family shows no entry, as an unknown slope does.
        family->setCurrentIndex(firstOrder
                                    ? kNullFamilyIndex
                                    : (d.family >= 0 && d.family < kFamilyCount ? d.family : -1));
        family->setEnabled(!firstOrder);
    }
}

void HLP_Dlg::retranslate()
{
    ui->retranslateUi(this);
    // Refilling drops the lists' selections, so the refresh must follow to show the stored values
    // again.
    fillLists();
    refreshData();
}

void HLP_Dlg::focusFreqSpin(int id)
{
    if (id != kHighPassItem && id != kLowPassItem)
        return;
    const Side side = id == kHighPassItem ? Side::HighPass : Side::LowPass;
    NumSpin *spin = frequencySpin(side);
    // The field is set back to the stored frequency first, so it takes the focus showing the model
    // rather than what it last held.
    spin->setCheckedValue(sideData(output(), side).freq);
    spin->setFocus(Qt::OtherFocusReason);
}

// ---- edits ---------------------------------------------------------------------------

void HLP_Dlg::SLOT_HiFreq_SpinChanged(int mHifreq)
{
    editFrequency(Side::HighPass, mHifreq);
}

void HLP_Dlg::SLOT_LoFreq_SpinChanged(int mLoFreq)
{
    editFrequency(Side::LowPass, mLoFreq);
}

void HLP_Dlg::editFrequency(Side side, int hz)
{
    // A high-pass typed as 5000 Hz against a 3000 Hz low-pass is kept no higher than 3000, and
    // that kept value is what the field shows afterwards.
    const ModelEdit::Result r = ModelEdit::setCrossoverFrequency(output(), side, hz);
    if (r.refused) {
        // When the edit is refused, for example while locked, the whole pane shows the model again
        // and the typed value is dropped.
        refreshData();
        return;
    }
    // The stored frequency: the typed one bounded by the other side.
    frequencySpin(side)->setCheckedValue(r.value);
    // Only an edit that changed the model is announced, so entering the stored value again redraws
    // nothing.
    if (r.changed)
        emit hlpChanged(side == Side::HighPass ? kHighPassItem : kLowPassItem);
}

void HLP_Dlg::on_QComBox_HiType_currentIndexChanged(int index)
{
    editFamily(Side::HighPass, index);
}

void HLP_Dlg::on_QComBox_LoType_currentIndexChanged(int index)
{
    editFamily(Side::LowPass, index);
}

void HLP_Dlg::editFamily(Side side, int index)
{
    const ModelEdit::Result r = ModelEdit::setCrossoverFamily(output(), side, index);
    if (r.refused) {
        refreshData();
        return;
    }
    if (r.changed)
        emit hlpChanged(side == Side::HighPass ? kHighPassItem : kLowPassItem);
}

void HLP_Dlg::on_QComBox_HiOct_currentIndexChanged(int index)
{
    editSlope(Side::HighPass, index);
}

void HLP_Dlg::on_QComBox_LoOct_currentIndexChanged(int index)
{
    editSlope(Side::LowPass, index);
}

void HLP_Dlg::editSlope(Side side, int index)
{
    // The off entry and the slope entries share one list, so this edit may switch the side off or
    // on as well as set its slope.
    const ModelEdit::Result r = ModelEdit::setCrossoverSlope(output(), side, index);
    // The field follows a side switched off or on; the family list follows
    // the slope. A refused edit shows the model again.
    refreshData();
    if (!r.refused && r.changed)
        emit hlpChanged(kSlopeItem);
}

bool HLP_Dlg::showsChange(const ModelChange &c) const
{
    // Any crossover change of the shown output refreshes the pane, and so does any change flagged
    // as locked.
    return c.touches(output(), ModelChange::Crossover) || c.locked;
}
