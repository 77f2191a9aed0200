// DelayDlg: set-up, the channel buttons of the car plan with their marks,
// and the output controls of the current output.
#include "DelayDlg.h"
#include "ui_DelayDlg.h"

#include "ButtonFace.h"
#include "records/ChannelTables.h"
#include "ComBoxBtn.h"
#include "records/Conversions.h"
#include "DelayArrowWidget.h"
#include "records/DeviceData.h"
#include "edit/ModelEdit.h"
#include "edit/ModelRead.h"
#include "NumSpin.h"
#include "PaneHost.h"
#include "myPushButton.h"

#include <algorithm>
#include <iterator>

namespace {

// Position of the delay read-out on the plan; the read-out is created hidden.
constexpr QPoint kArrowPos(724, 90);

int currentOutput()
{
    // An out-of-range g_CurOutput maps to -1, and every output control below then does nothing.
    return g_CurOutput >= 0 && g_CurOutput < kOutputCount ? g_CurOutput : -1;
}

} // namespace

DelayDlg::DelayDlg(QWidget *parent) : QDialog(parent), ui(new Ui::DelayDlg)
{
    ui->setupUi(this);
    // Every button starts with no output (-1) until refresh fills the routes.
    std::fill(std::begin(m_ButtonRoutes), std::end(m_ButtonRoutes), -1);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // The bass phase field gets a range and offset, but the slot it is connected to is empty.
    ui->QSP_Phase->setKind(kSpinBassPhase, false);
    ui->QSP_Phase->setValueRange(kBassPhaseOff, kBassPhaseMax);
    ui->QSP_Phase->setOffset(kBassPhaseOff);
    setupControls();
}

DelayDlg::~DelayDlg() = default;

myPushButton *DelayDlg::channelButton(int type) const
{
    // Types are 1-based: type n is list index n-1. Type 0, or a type past the list, gives null.
    return type >= 1 && type <= m_Buttons.size() ? m_Buttons.at(type - 1) : nullptr;
}

NumSpin *DelayDlg::delaySpin(int type) const
{
    return type >= 1 && type <= m_Spins.size() ? m_Spins.at(type - 1) : nullptr;
}

int DelayDlg::buttonRoute(int type) const
{
    return type >= 1 && type <= kTypeButtonCount ? m_ButtonRoutes[type - 1] : -1;
}

void DelayDlg::setPhaseImages()
{
    ui->QBtn_Phase->setFace(faces::polarityButton());
}

void DelayDlg::setChannelImages()
{
    // Each delay group gives one speaker face to the buttons of its types. Groups beyond the
    // available faces, and types with no button, are left as they are.
    for (int g = 0; g < g_DelayGroups.size() && g < faces::kSpeakerGroupFaces; ++g) {
        const ButtonFace face = faces::speakerGroupButton(g);
        for (int type : g_DelayGroups.at(g)) {
            if (myPushButton *b = channelButton(type))
                b->setFace(face);
        }
    }
}

void DelayDlg::setupControls()
{
    setPhaseImages();
    NumSpin *gain = ui->QSP_CH_Gain;
    gain->setKind(kSpinChannelVolume, false);
    gain->setValueRange(kOutputGainMin, kOutputGainMax);
    gain->setStep(10);
    gain->setOffset(kGainZero);
    gain->setSpecialValueText(tr("关闭"));
    ui->QWidget_Title_Label->hide();
    ui->QB_minimize->hide();
    ui->QB_CloseDlg->hide();
    ui->QCOMBOX_DelayUint->hide();
    ui->QBtn_Mute->setFace(faces::muteButton());
    // Buttons and fields are found by the numbers 1..24 in their names and appended in that order.
    // This keeps list index n-1 equal to type n, which every lookup by type relies on.
    for (int n = 1; n <= kTypeButtonCount; ++n) {
        auto *spin = findChild<NumSpin *>(QStringLiteral("QSP_Delay_%1").arg(n));
        auto *button = findChild<myPushButton *>(QStringLiteral("QBtn_CHDelay_%1").arg(n));
        m_Spins.append(spin);
        m_Buttons.append(button);
        connect(button, &QPushButton::clicked, this, &DelayDlg::DelayBtnClicked);
    }
    setChannelImages();
    connect(ui->QSP_Phase, &NumSpin::spinValue_Changed, this, &DelayDlg::SLOT_PhaseSpinvalueChanged);
    connect(gain, &NumSpin::spinValue_Changed, this, &DelayDlg::SLOT_CHGain_Changed);
    m_Arrow = new DelayArrowWidget(this);
    m_Arrow->move(kArrowPos);
    // m_Route is still -1 here, so the read-out's texts stay empty until it gets a valid output.
    m_Arrow->setOutput(m_Route);
    m_Arrow->hide();
    refresh();
}

void DelayDlg::refresh()
{
    // Full reset first: every button unselected and hidden, every delay field hidden, every route
    // cleared. Only the types that are in use are shown again below.
    for (int n = 0; n < kTypeButtonCount; ++n) {
        m_Buttons.at(n)->setSelected(false);
        m_Buttons.at(n)->hide();
        m_Spins.at(n)->hide();
        m_ButtonRoutes[n] = -1;
    }
    // One button per assigned type; two outputs of one type share it, and it
    // stands for the later one.
    for (int i = 0; i < kOutputCount; ++i) {
        const int t = channelType(i);
        if (t >= 1 && t <= kTypeButtonCount) {
            m_Buttons.at(t - 1)->show();
            m_ButtonRoutes[t - 1] = i;
        }
    }
    // Mute and phase show the current output's stored main item; with no current output both show
    // off.
    const int o = currentOutput();
    bool muted = false, inverted = false;
    if (o >= 0) {
        const OutputMainItem main = ModelRead::mainItem(o);
        muted = main.soundOn == 0;
        inverted = main.polarity != 0;
    }
    ui->QBtn_Mute->setSelected(muted);
    ui->QBtn_Phase->setSelected(inverted);
    showGain();
    // Marking runs last because the reset above unselected every button; it selects the route's
    // buttons again together with their linked ones.
    markLinkedButtons();
}

void DelayDlg::showGain()
{
    const int o = currentOutput();
    // With no current output the gain field keeps whatever it last showed.
    if (o < 0)
        return;
    ui->QSP_CH_Gain->setCheckedValue(ModelRead::mainItem(o).gain());
}

void DelayDlg::markLinkedButtons()
{
    if (m_Route < 0 || m_Route >= kOutputCount)
        return;
    // For example, if the route is output 2 in group 3 and output 5 is also in group 3, the
    // buttons standing for outputs 2 and 5 are selected.
    const ModelRead::OutputTable groups = ModelRead::linkTable(ModelEdit::Link::LeftRight);
    // Group 0 is no link: then only the route's own buttons are marked.
    const int own = groups[m_Route];
    // This only adds selections and never clears one, so callers clear first: refresh resets all
    // buttons, and selectRoute sets each one.
    for (int i = 0; i < kOutputCount; ++i) {
        if (i != m_Route && (own == 0 || groups[i] != own))
            continue;
        for (int n = 0; n < kTypeButtonCount; ++n) {
            if (m_ButtonRoutes[n] == i)
                m_Buttons.at(n)->setSelected(true);
        }
    }
}

void DelayDlg::selectRoute(int route)
{
    m_Route = route;
    // Exactly the buttons whose output is the new route are selected; the linked ones are added
    // after.
    for (int n = 0; n < kTypeButtonCount; ++n)
        m_Buttons.at(n)->setSelected(m_ButtonRoutes[n] == route);
    markLinkedButtons();
}

void DelayDlg::retranslate()
{
    ui->retranslateUi(this);
    ui->QSP_CH_Gain->setSpecialValueText(tr("关闭"));
    setPhaseImages();
}

void DelayDlg::DelayBtnClicked()
{
    // The sender's list index is its type minus one. A button whose type has no output does
    // nothing; a valid choice goes to the pane host, not to this panel.
    const int n = m_Buttons.indexOf(qobject_cast<myPushButton *>(sender()));
    if (n >= 0 && m_ButtonRoutes[n] >= 0)
        paneHost()->selectOutput(m_ButtonRoutes[n]);
}

// The delay fields stay hidden and no focus list is kept: these two have
// nothing to act on.
void DelayDlg::DelaySpinChanged(int) {}
void DelayDlg::DelaySpinClicked() {}

void DelayDlg::On_DelayUint_CurChanged(int index)
{
    // Combo index 0, 1, 2 selects ms, cm, inch; any other index is ignored. The read-out only
    // repaints, because it chooses its lines from g_DelayUnit when it paints.
    const int units[] = {kUnitMs, kUnitCm, kUnitInch};
    if (index < 0 || index >= int(std::size(units)))
        return;
    g_DelayUnit = units[index];
    emit delayUintChanged();
    m_Arrow->update();
}

void DelayDlg::on_QBtn_Phase_clicked()
{
    const int o = currentOutput();
    if (o < 0)
        return;
    // Link::None edits only this output. The button is then read back from the model, so a refused
    // toggle still shows the stored polarity.
    ModelEdit::togglePolarity(o, ModelEdit::Link::None);
    ui->QBtn_Phase->setSelected(ModelRead::mainItem(o).polarity != 0);
}

void DelayDlg::on_QBtn_Mute_clicked()
{
    const int o = currentOutput();
    if (o < 0)
        return;
    // The requested state is the opposite of what the button shows. The button is then set from
    // the stored soundOn, whether or not the edit was taken.
    ModelEdit::setMuted(o, !ui->QBtn_Mute->isSelected(), ModelEdit::Link::None);
    ui->QBtn_Mute->setSelected(ModelRead::mainItem(o).soundOn == 0);
}

void DelayDlg::SLOT_PhaseSpinvalueChanged(int) {}

void DelayDlg::on_QBtn_B_Delay_clicked()
{
    emit openDelayDlg();
}

void DelayDlg::on_QB_CloseDlg_clicked()
{
    emit closeDelayDlg();
    close();
}

void DelayDlg::on_QB_minimize_clicked()
{
    showMinimized();
}

void DelayDlg::SLOT_CHGain_Changed(int nGain)
{
    const int o = currentOutput();
    if (o < 0)
        return;
    // The route is passed so that outputs linked to it follow the gain. If the edit is refused or
    // changes nothing, the field shows the stored gain again.
    const ModelEdit::Result r = ModelEdit::setOutputGainByRoute(o, nGain, m_Route);
    if (r.refused || !r.changed)
        showGain();
}
