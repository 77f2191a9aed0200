// EqPage: building the EQ part of the page (the graph, the curve-visibility
// column, the band columns and the four buttons) and what it shows as the
// current output, the mode and the lock change. GUI thread only.
#include "EqPage.h"

#include "ButtonFace.h"
#include "CRQStatic.h"
#include "records/ChannelTables.h"
#include "Channel_LineDlg.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "HLP_Dlg.h"
#include "edit/ModelChange.h"
#include "edit/ModelRead.h"
#include "NumSpin.h"
#include "OutEQControls.h"
#include "PaneList.h"
#include "UiGlobals.h"
#include "myPushButton.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The graph's first set-up follows the construction by this long.
constexpr int kInitEqMapDelayMs = 50;

constexpr int kColumnLeft = 310;
constexpr int kColumnPitch = 91;
constexpr int kColumnTop = 317;
constexpr int kColumnWidth = 50;
constexpr int kColumnHeight = 235;

// Columns the page offers for an output: up to and including its phase band.
int shownColumns(int output)
{
    return phaseBandIndex(output) + 1;
}

// The columns some output shows.
int offeredColumns()
{
    int offered = 0;
    for (int output = 0; output < kOutputCount; ++output)
        offered = qMax(offered, shownColumns(output));
    return qMin(offered, int(kBandCount));
}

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

EqPage::EqPage(QWidget *dialog, const Widgets &widgets, PaneList &panes, KeyRouter &keys)
    : QObject(dialog), m_Dialog(dialog), m_W(widgets), m_Panes(panes), m_Keys(keys)
{}

// ---- building ------------------------------------------------------------------------

void EqPage::setupButtons()
{
    const QColor white(QStringLiteral("#fff"));
    // The four EQ-page buttons share one face.
    for (myPushButton *b : {m_W.bypass, m_W.peqGeq, m_W.rlLink, m_W.reset})
        b->setFace(faces::eqPageButton());
    m_W.bypass->setTextColors(white, white, white, white);
    m_W.bypass->setTextOffsetY(-1);
    m_W.peqGeq->setTextColors(white, white, white, white);
    m_W.rlLink->setTextColors(white, white, white, white);
    m_W.rlLink->setTextOffsetY(-2);
    const QColor black(QStringLiteral("#000"));
    m_W.reset->setTextColors(white, white, black, black);
    m_W.reset->setTextOffsetY(-1);
    retranslate();
}

void EqPage::retranslate()
{
    m_W.rlLink->setTexts(text("不联调"), text("联调"));
    m_W.bypass->setTexts(text("恢复EQ"), text("直通EQ"));
    m_W.bypass->setTextPixelSize(g_LanguageId == kLanguageChinese ? 12 : 11);
    m_W.reset->setTexts(text("重置EQ"), QString());
    m_W.peqGeq->setTexts(text("参量均衡"), text("图示均衡"));
}

void EqPage::createGraph()
{
    CRQStatic *graph = m_W.graph;
    graph->setupGraph(graph->geometry(), kClassOutput, g_CurOutput);
    connect(graph, &CRQStatic::eqChanged, this,
            [this](int item, bool updateEqMap) { updateEqData(item, updateEqMap); });
    m_Panes.add(graph);

    auto *layout = new QVBoxLayout(m_W.curveHost);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *curves = new Channel_LineDlg(m_W.curveHost);
    layout->addWidget(curves);
    curves->show();
    // A toggled curve: the graph draws again, nothing selected.
    connect(curves, &Channel_LineDlg::updateEQMap, this, [this] { refreshGraph(-1); });
    m_Panes.add(curves);

    m_InitPending = true;
    QTimer::singleShot(kInitEqMapDelayMs, this, [this] {
        m_InitPending = false;
        initGraph();
    });
}

void EqPage::createColumns()
{
    m_Columns.clear();
    // The device data carry 31 bands; the page offers at most 10. The
    // others are built after the window's first paint (completeColumns).
    for (int band = 0; band < offeredColumns(); ++band)
        m_Panes.add(addColumn(band));
}

OutEQControls *EqPage::addColumn(int band)
{
    auto *column = new OutEQControls(m_Dialog);
    column->setEQNumber(band);
    column->setGeometry(kColumnLeft + kColumnPitch * band, kColumnTop, kColumnWidth, kColumnHeight);
    column->setVisible(band < shownColumns(0));
    connect(column, &OutEQControls::eqChanged, this,
            [this](int band) { updateEqData(band, true); });
    m_Columns.append(column);
    return column;
}

void EqPage::completeColumns()
{
    if (m_Columns.size() >= kBandCount)
        return;
    // Stacked and listed where they would be had they been built with the
    // others: above the columns before them, below the strips.
    QWidget *above = m_ColumnsBelow;
    RangeWarningBatch rangeWarnings;
    for (int band = m_Columns.size(); band < kBandCount; ++band) {
        const Pane *before = m_Columns.constLast();
        OutEQControls *column = addColumn(band);
        if (above)
            column->stackUnder(above);
        m_Panes.addAfter(column, before);
        column->refreshPane(false);
    }
}

const QList<OutEQControls *> &EqPage::columns()
{
    completeColumns();
    return m_Columns;
}

OutEQControls *EqPage::column(int band)
{
    // Asking for a column is asking for all of them to exist.
    const QList<OutEQControls *> &all = columns();
    return band >= 0 && band < all.size() ? all.at(band) : nullptr;
}

// ---- showing ---------------------------------------------------------------------------

void EqPage::showOutput(int output)
{
    const int shown = shownColumns(qBound(0, output, kOutputCount - 1));
    const QList<OutEQControls *> &all = columns();
    for (int band = 0; band < all.size(); ++band)
        all.at(band)->setVisible(band < shown);
    // The band keeps its index; its highlight comes back with the next edit.
    setColumnHighlighted(g_CurBand, false);
    setupGraph(output);
}

void EqPage::showEqMode()
{
    m_GeqMode = ModelRead::mainItem(currentOutput()).eqMode != 0;
    m_W.peqGeq->setSelected(m_GeqMode, false);
}

void EqPage::showModelChange(const ModelChange &change)
{
    const int output = currentOutput();
    if (change.touches(output, ModelChange::Bands))
        checkBypass();
    if (change.touches(output, ModelChange::Main))
        showEqMode();
    if (change.touchesTables(ModelChange::EqLinks)) {
        bool linked = false;
        const ModelRead::OutputTable groups = ModelRead::linkTable(ModelEdit::Link::Eq);
        for (int i = 0; i < kOutputCount; ++i)
            linked = linked || groups[i] != i;
        m_W.rlLink->setSelected(linked, false);
    }
}

void EqPage::setLocked(bool locked)
{
    for (QWidget *b : {m_W.reset, m_W.bypass, m_W.rlLink, m_W.peqGeq})
        b->setEnabled(!locked);
}

void EqPage::initGraph()
{
    setupGraph(g_CurOutput);
    refreshGraph(-1);
}

// ---- calls into the panes ------------------------------------------------------------
// Each names the pane that answers it; until that pane is on the page the
// call does nothing.

// EQ column (OutEQControls::setHighlighted).
void EqPage::setColumnHighlighted(int band, bool highlighted)
{
    if (OutEQControls *c = column(band))
        c->setHighlighted(highlighted);
}

// EQ column of a band pressed or dragged on the graph: its gain field takes
// the focus (OutEQControls::focusGainSpin).
void EqPage::focusColumnGain(int band)
{
    if (OutEQControls *c = column(band))
        c->focusGainSpin();
}

// EQ graph: set up for an output of class kClassOutput (CRQStatic::setupGraph).
void EqPage::setupGraph(int output)
{
    m_W.graph->setupGraph(m_W.graph->geometry(), kClassOutput, output);
}

// EQ graph: curves drawn again, band selected or -1 (CRQStatic::refreshCurves).
void EqPage::refreshGraph(int band)
{
    m_W.graph->refreshCurves(band);
}

// EQ graph: an item selected, or -1 (CRQStatic::selectItem).
void EqPage::selectGraphItem(int item)
{
    m_W.graph->selectItem(item);
}

// EQ graph: drawn flat while no band of the current output is active
// (CRQStatic::setFlat).
void EqPage::setGraphFlat(bool flat)
{
    m_W.graph->setFlat(flat);
}

// Crossover editor: the frequency field of a graph handle, 31 = high-pass,
// 32 = low-pass, takes the focus (HLP_Dlg::focusFreqSpin).
void EqPage::focusCrossoverField(int handle)
{
    if (m_Crossover)
        m_Crossover->focusFreqSpin(handle);
}
