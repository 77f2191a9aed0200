// TARNEX: the EQ response graph and the curve-visibility column beside it.
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "CRQStatic.h"
#include "Channel_LineDlg.h"
#include "DeviceFrames.h"
#include "DeviceData.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {
// The graph's first set-up follows the construction by this long.
constexpr int kInitEqMapDelayMs = 50;
} // namespace

void TARNEX::createEqGraph()
{
    CRQStatic *graph = ui->QOutputEQ_Map;
    graph->setupGraph(graph->geometry(), kClassOutput, g_CurOutput);
    connect(graph, &CRQStatic::eqChanged, this, &TARNEX::SLOT_UpdateEQData);
    addPane(graph);

    auto *layout = new QVBoxLayout(ui->widget_ChannelLine);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *curves = new Channel_LineDlg(ui->widget_ChannelLine);
    layout->addWidget(curves);
    curves->show();
    // A toggled curve: the graph draws again, nothing selected.
    connect(curves, &Channel_LineDlg::updateEQMap, this, [this] { SLOT_Update_EQMap(-1); });
    addPane(curves);

    m_EqMapInitPending = true;
    QTimer::singleShot(kInitEqMapDelayMs, this, [this] {
        m_EqMapInitPending = false;
        SLOT_Init_EQMap();
    });
}

void TARNEX::SLOT_Init_EQMap()
{
    setupEqGraph(g_CurOutput);
    refreshEqGraph(-1);
}
