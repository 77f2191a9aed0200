#pragma once
// Shared steps of the edit path (ModelEdit_*.cpp): the guard that takes the
// model lock, refuses locked data, describes what the edit changed and
// publishes it.

#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "edit/ModelEdit.h"
#include "edit/ModelEvents.h"

#include <QMutexLocker>
#include <algorithm>
#include <cstring>
#include <optional>

namespace ModelEdit {
namespace detail {

inline bool validOutput(int output) { return output >= 0 && output < kOutputCount; }
inline bool validBand(int band) { return band >= 0 && band < kBandCount; }

// The group table a link follows (none for Link::None); the caller holds
// the model lock while it reads the table.
inline const int *linkTableOf(Link link)
{
    switch (link) {
    case Link::Eq: return g_LinkGroup;
    case Link::LeftRight: return g_LRLinkGroup;
    case Link::Delay: return g_DelayLinkGroup;
    case Link::Gain: return g_GainLinkGroup;
    case Link::None: break;
    }
    return nullptr;
}

// Holds the model lock for one edit and compares the model before and after
// it: change says what the edit changed, changed whether anything of the
// outputs will be sent. The change is published once the lock is released.
// A system edit is not refused while the data are locked, and its changed
// tells whether a system byte changed; a table edit likewise for the link
// tables.
class EditScope
{
public:
    enum class Kind { Outputs, System, Tables };
    explicit EditScope(Result &result, Kind kind = Kind::Outputs)
        : m_lock(&g_ModelMutex), m_result(result), m_kind(kind)
    {
        const bool lockRefuses = kind == Kind::Outputs;
        m_result.refused = lockRefuses && g_Locked;
        if (!m_result.refused)
            m_before.emplace();
    }
    ~EditScope()
    {
        if (m_before && !m_result.refused) {
            m_result.change = m_before->changesSince();
            m_result.change.origin = ModelEvents::Origin::current();
            const ModelChange &c = m_result.change;
            switch (m_kind) {
            case Kind::Outputs: m_result.changed = c.touchesAnyOutput(ModelChange::AllParts); break;
            case Kind::System: m_result.changed = c.touchesSys(0, int(sizeof g_CurSys.b)); break;
            case Kind::Tables: m_result.changed = c.tables != 0; break;
            }
        }
        m_lock.unlock();
        ModelEvents::publish(m_result.change);
    }
    bool refused() const { return m_result.refused; }
    // Refuses the edit (an argument out of range); nothing may be written after it.
    void refuse() { m_result.refused = true; }

private:
    QMutexLocker m_lock;
    Result &m_result;
    Kind m_kind;
    std::optional<ModelSnapshot> m_before;
};

// Runs one edit: under the model lock, refused while the data are locked or
// when valid is false, otherwise body(result) writes the model.
template <typename Body>
Result runEdit(bool valid, Body body, EditScope::Kind kind = EditScope::Kind::Outputs)
{
    Result r;
    EditScope scope(r, kind);
    if (scope.refused())
        return r;
    if (!valid) {
        scope.refuse();
        return r;
    }
    body(r);
    return r;
}

// The output and the outputs linked to it, the output first.
inline QVector<int> withLinked(int output, const QVector<int> &linked)
{
    QVector<int> all = linked;
    all.prepend(output);
    return all;
}

inline bool carriesPhase(int output, int band)
{
    return band == phaseBandIndex(output)
           && g_CurData.out[output].band[band].type == kBandTypeAllPass;
}

} // namespace detail
} // namespace ModelEdit
