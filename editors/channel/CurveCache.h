#pragma once
// The EQ graph's curves, cached per output: each output's summed response
// and the smooth path drawn through it. An output's entry is computed again
// only when its bands or crossover in the model changed (or the plot
// geometry did), so that a paint only draws. GUI thread only.

#include "records/DeviceData.h"
#include "EQFilter.h"

#include <QPolygonF>
#include <QRect>
#include <array>
#include <cstdint>
#include <memory>

class CurveCache
{
public:
    CurveCache();
    ~CurveCache();

    // New plot geometry: every entry is computed again at the next refresh.
    void setPlot(const QRect &plot);
    // Brings every output's entry up to date with the model. The current
    // output's entry takes its points from the graph's own filter, which
    // holds the same data (it has just been reloaded or edited).
    void refresh(const EQFilter &current);
    // Forgets every entry (the next refresh computes all of them).
    void invalidate();

    // The samples of the smooth path through an output's total curve (empty
    // before a refresh).
    const QPolygonF &path(int output) const;
    // How many entries have been computed since construction (a refresh that
    // met no change adds nothing).
    int computeCount() const { return m_computeCount; }

private:
    // The bytes an output's curve depends on: its 31 bands and its crossover
    // item, and the default frequency of each band (a band carrying the bass
    // phase is drawn at it).
    struct Key {
        uint8_t bands[kBandCount * kItemSize];
        uint8_t crossover[kItemSize];
        uint16_t defaultFreq[kBandCount];
    };
    static void readKey(const OutputRecord &rec, const OutputRecord &def, Key &key);

    QRect m_plot;
    std::array<std::unique_ptr<EQFilter>, kOutputCount> m_filters;
    std::array<Key, kOutputCount> m_keys{};
    std::array<bool, kOutputCount> m_valid{};
    std::array<QPolygonF, kOutputCount> m_paths;
    int m_computeCount = 0;
};
