// TARNEX: the six output strips along the bottom of the page.
#include "TARNEX.h"

#include "CH_OutRoute.h"
#include "DeviceData.h"

namespace {
constexpr int kStripLeft = 215;
constexpr double kStripPitch = 181.9;
constexpr int kStripTop = 543;
constexpr int kStripWidth = 130;
constexpr int kStripHeight = 180;
} // namespace

void TARNEX::createOutputStrips()
{
    m_Strips.clear();
    for (int output = 0; output < kOutputCount; ++output) {
        auto *strip = new CH_OutRoute(this);
        strip->setRouteID(output);
        // The strip's form is taller: its type button lies below the part shown.
        strip->setGeometry(int(kStripLeft + kStripPitch * output), kStripTop, kStripWidth,
                           kStripHeight);
        strip->show();
        m_Strips.append(strip);
        addPane(strip);
    }
    // The EQ columns built later stack under the first strip.
    m_EqPage->setColumnsBelow(m_Strips.value(0));
}

CH_OutRoute *TARNEX::strip(int output) const
{
    return output >= 0 && output < m_Strips.size() ? m_Strips.at(output) : nullptr;
}
