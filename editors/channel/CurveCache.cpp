/*
 * Keeps one smoothed path per output, computed again in refresh only for an output whose key bytes
 * differ from the stored ones or whose entry was invalidated. Each output has its own EQFilter;
 * the current output reuses the graph's filter when its route and plot size match. setPlot with a
 * different rectangle invalidates every entry.
 */
#include "CurveCache.h"

#include "protocol/DeviceFrames.h"
#include "edit/ModelRead.h"
#include "SmoothPath.h"

#include <cstring>

namespace {
constexpr double kTension = 0.5;
constexpr int kSegments = 2;
const QPolygonF s_emptyPath;
}

CurveCache::CurveCache()
{
    for (auto &f : m_filters)
        f = std::make_unique<EQFilter>();
}

CurveCache::~CurveCache() = default;

void CurveCache::setPlot(const QRect &plot)
{
    if (plot == m_plot)
        return;
    m_plot = plot;
    invalidate();
}

void CurveCache::invalidate()
{
    m_valid.fill(false);
}

void CurveCache::readKey(const OutputRecord &rec, const OutputRecord &def, Key &key)
{
    std::memcpy(key.bands, rec.band, sizeof key.bands);
    std::memcpy(key.crossover, &rec.crossover, sizeof key.crossover);
    for (int b = 0; b < kBandCount; ++b)
        key.defaultFreq[b] = def.band[b].frequency();
}

void CurveCache::refresh(const EQFilter &current)
{
    // Keys for all outputs are copied first; the model snapshot object lives only inside this
    // block, before any curve is computed.
    std::array<Key, kOutputCount> keys{};
    {
        const ModelRead::AllOutputs data = ModelRead::allOutputs();
        for (int o = 0; o < kOutputCount; ++o)
            readKey(data.live[o], data.defaults[o], keys[o]);
    }
    for (int o = 0; o < kOutputCount; ++o) {
        if (m_valid[o] && std::memcmp(&keys[o], &m_keys[o], sizeof(Key)) == 0)
            continue;
        m_keys[o] = keys[o];
        m_valid[o] = true;
        ++m_computeCount;
        if (o == current.route() && current.plotWidth() == m_plot.width()
            && current.plotHeight() == m_plot.height()) {
            m_paths[o] = smoothCurvePoints(current.curvePoints(), false, kTension, kSegments);
            continue;
        }
        EQFilter &f = *m_filters[o];
        // A filter not yet set to this output or to the current plot size is set up afresh, which
        // also reloads it; otherwise it only reloads from the model.
        if (f.route() != o || f.plotWidth() != m_plot.width() || f.plotHeight() != m_plot.height())
            f.setPlotArea(m_plot, o, kClassOutput);
        else
            f.reload();
        m_paths[o] = smoothCurvePoints(f.curvePoints(), false, kTension, kSegments);
    }
}

const QPolygonF &CurveCache::path(int output) const
{
    if (output < 0 || output >= kOutputCount || !m_valid[output])
        return s_emptyPath;
    return m_paths[output];
}
