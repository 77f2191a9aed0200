// TARNEX: the 31 EQ band columns of the output page, of which the current
// output's bands are shown (10 for outputs 1 to 4, 6 for outputs 5 and 6).
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "CRQStatic.h"
#include "DeviceData.h"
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
} // namespace

void TARNEX::createEqColumns()
{
    m_EqColumns.clear();
    for (int band = 0; band < kBandCount; ++band) {
        auto *column = new OutEQControls(this);
        column->setEQNumber(band);
        column->setGeometry(kColumnLeft + kColumnPitch * band, kColumnTop, kColumnWidth,
                            kColumnHeight);
        // The device data carry 31 bands; the page offers at most 10.
        column->setVisible(band < shownColumns(0));
        connect(column, &OutEQControls::eqChanged, this,
                [this](int band) { SLOT_UpdateEQData(band, true); });
        m_EqColumns.append(column);
        addPane(column);
    }
}

void TARNEX::showEqColumnsFor(int output)
{
    const int shown = shownColumns(qBound(0, output, kOutputCount - 1));
    for (int band = 0; band < m_EqColumns.size(); ++band)
        m_EqColumns.at(band)->setVisible(band < shown);
}

OutEQControls *TARNEX::eqColumn(int band) const
{
    return band >= 0 && band < m_EqColumns.size() ? m_EqColumns.at(band) : nullptr;
}
