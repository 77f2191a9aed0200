// TARNEX: the 31 EQ band columns of the output page, of which the current
// output's bands are shown (10 for outputs 1 to 4, 6 for outputs 5 and 6).
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "CRQStatic.h"
#include "CH_OutRoute.h"
#include "DeviceData.h"
#include "NumSpin.h"
#include "OutEQControls.h"

namespace {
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
} // namespace

void TARNEX::createEqColumns()
{
    m_EqColumns.clear();
    // The device data carry 31 bands; the page offers at most 10. The
    // others are built after the window's first paint (completeEqColumns).
    for (int band = 0; band < offeredColumns(); ++band)
        addPane(addEqColumn(band));
}

OutEQControls *TARNEX::addEqColumn(int band)
{
    auto *column = new OutEQControls(this);
    column->setEQNumber(band);
    column->setGeometry(kColumnLeft + kColumnPitch * band, kColumnTop, kColumnWidth,
                        kColumnHeight);
    column->setVisible(band < shownColumns(0));
    connect(column, &OutEQControls::eqChanged, this,
            [this](int band) { SLOT_UpdateEQData(band, true); });
    m_EqColumns.append(column);
    return column;
}

void TARNEX::completeEqColumns()
{
    if (m_EqColumns.size() >= kBandCount)
        return;
    // Stacked and listed where they would be had they been built with the
    // others: above the columns before them, below the strips.
    QWidget *above = m_Strips.value(0);
    RangeWarningBatch rangeWarnings;
    for (int band = m_EqColumns.size(); band < kBandCount; ++band) {
        const Pane *before = m_EqColumns.constLast();
        OutEQControls *column = addEqColumn(band);
        if (above)
            column->stackUnder(above);
        addPaneAfter(column, before);
        column->refreshPane(false);
    }
}

const QList<OutEQControls *> &TARNEX::eqColumns()
{
    completeEqColumns();
    return m_EqColumns;
}

void TARNEX::showEqColumnsFor(int output)
{
    const int shown = shownColumns(qBound(0, output, kOutputCount - 1));
    const QList<OutEQControls *> &columns = eqColumns();
    for (int band = 0; band < columns.size(); ++band)
        columns.at(band)->setVisible(band < shown);
}

OutEQControls *TARNEX::eqColumn(int band) const
{
    // Asking for a column is asking for all of them to exist.
    const QList<OutEQControls *> &columns = const_cast<TARNEX *>(this)->eqColumns();
    return band >= 0 && band < columns.size() ? columns.at(band) : nullptr;
}
