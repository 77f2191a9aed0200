// EqPage: what the EQ page does: a band becoming the selected one, the
// whole-EQ bypass state, the four EQ buttons (reset, bypass, PEQ/GEQ,
// left/right link with its copy direction), the hidden output-configuration
// reset and the links it clears. GUI thread only.
#include "EqPage.h"

#include "CRQStatic.h"
#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "KeyRouter.h"
#include "edit/ModelEdit.h"
#include "Msg_LinkCH_Dlg.h"
#include "QMsgBox.h"
#include "myPushButton.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
constexpr int kBandLast = kBandCount - 1;   // items above it are graph handles
constexpr int kHandleLast = kBandCount + 1; // 32: the low-pass handle
constexpr int kNoPairMessageMs = 2200;

// The page's texts belong to the main dialog's translations.
QString text(const char *source)
{
    return QCoreApplication::translate("TARNEX", source);
}

int currentOutput()
{
    return qBound(0, g_CurOutput, kOutputCount - 1);
}
} // namespace

void EqPage::updateEqData(int item, bool updateEqMap)
{
    if (item < 0 || item > kHandleLast)
        return;
    if (item > kBandLast) {
        focusCrossoverField(item);
        return;
    }
    // What the edit changed reaches every pane by itself; here the band
    // becomes the selected one.
    if (updateEqMap)
        selectGraphItem(item); // typed into a column
    else
        focusColumnGain(item); // pressed or dragged on the graph
    setColumnHighlighted(g_CurBand, false);
    setColumnHighlighted(item, true);
    g_CurBand = item;
}

void EqPage::checkBypass()
{
    const int output = currentOutput();
    // Locked data are not shown (the page shows the defaults): nothing to
    // bypass or restore, and the button looks as the others under the shade.
    const bool active = !g_Locked && isEqModified(output, kClassOutput);
    const bool saved = !g_Locked && isSavedEqModified(output, kClassOutput);
    setGraphFlat(!active);
    // Selected, the button offers "直通EQ": there is something to bypass.
    m_W.bypass->setSelected(active, false);
    m_BypassUsable = active || saved;
}

void EqPage::resetEq()
{
    if (showMessage(text("确认重置所有均衡？"), kMsgWarning, kButtonsOkCancel, 0) != 1)
        return;
    if (ModelEdit::resetEq(currentOutput()).refused)
        return;
    selectGraphItem(-1);
}

void EqPage::toggleBypass()
{
    if (!m_BypassUsable)
        return;
    const bool bypass = m_W.bypass->isSelected();
    const QString question = bypass ? text("是否直通所有均衡?") : text("是否恢复所有均衡?");
    if (showMessage(question, kMsgWarning, kButtonsYesNo, 0) != 1)
        return;
    if (ModelEdit::applyEqBypass(currentOutput(), !bypass).refused)
        return;
    selectGraphItem(-1);
    m_W.bypass->setSelected(!bypass, false);
}

void EqPage::toggleEqMode()
{
    const bool geq = !m_W.peqGeq->isSelected();
    const QString question = geq ? text("确认PEQ转GEQ模式？") : text("确认GEQ转PEQ模式？");
    if (showMessage(question, kMsgWarning, kButtonsOkCancel, 0) != 1)
        return;
    if (ModelEdit::setEqMode(currentOutput(), geq).refused)
        return;
    m_GeqMode = geq;
    // The bands start again from their defaults in the new mode; the
    // columns and the graph follow the change.
    m_W.graph->setGEQMode(geq, true);
    m_W.peqGeq->setSelected(geq, false);
    // The frequency and bandwidth fields enter or leave the walk.
    QTimer::singleShot(1000, this, [this] { m_Keys.buildNavigationList(); });
}

void EqPage::toggleLRLink()
{
    if (m_W.rlLink->isSelected()) {
        resetRLLink();
        return;
    }
    if (!hasLRPair()) {
        showMessage(text("没有左右通道可以联调!"), kMsgWarning, kButtonsOk, kNoPairMessageMs);
        return;
    }
    if (g_Locked)
        return; // the overlay covers the button; nothing is linked
    if (m_GeqMode) {
        // Graphic EQ: outputs 1+2, 3+4 and 5+6 share EQ edits, whatever
        // their types; nothing is copied.
        ModelEdit::linkEqPairs();
        m_W.rlLink->setSelected(true, false);
        return;
    }
    Msg_LinkCH_Dlg dlg(m_Dialog);
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (findLRPairs())
        copyPairedChannels(dlg.direction());
    m_W.rlLink->setSelected(true, false);
}

void EqPage::resetOutputConfiguration()
{
    const int answer =
        showMessage(text("输出配置清空或恢复默认"), kMsgInfo, kButtonsClearDefaultCancel, 0);
    if (answer != kMsgResultSkip && answer != kMsgResultCancel)
        return;
    if (ModelEdit::resetChannelTypes(answer == kMsgResultSkip).refused)
        return;
    // The strips show the type lock when its change reaches them.
    ModelEdit::setTypeButtonsLocked(false);
    resetChannelLinks();
    resetRLLink();
}

void EqPage::resetChannelLinks()
{
    ModelEdit::resetChannelLinks();
    m_W.rlLink->setSelected(false, false);
}

void EqPage::resetRLLink()
{
    ModelEdit::resetEqLinks();
    m_W.rlLink->setSelected(false, false);
}

bool EqPage::copyPairedChannels(int direction)
{
    const ModelEdit::Result r = ModelEdit::copyPairedBands(direction == kCopyRightToLeft);
    return !r.refused && r.value != 0;
}
