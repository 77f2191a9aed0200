#pragma once
// Shared steps of the edit path (ModelEdit_*.cpp): the guard that takes the
// model lock, refuses locked data and tells whether the live data changed.

#include "ChannelTables.h"
#include "DeviceData.h"
#include "ModelEdit.h"

#include <QMutexLocker>
#include <algorithm>
#include <cstring>

namespace ModelEdit {
namespace detail {

inline bool validOutput(int output) { return output >= 0 && output < kOutputCount; }
inline bool validBand(int band) { return band >= 0 && band < kBandCount; }

// Holds the model lock for one edit and compares the live outputs before and
// after it, so that changed says exactly whether anything will be sent.
class EditScope
{
public:
    explicit EditScope(Result &result) : m_lock(&g_ModelMutex), m_result(result)
    {
        m_result.refused = g_Locked;
        if (!m_result.refused)
            std::memcpy(m_before, g_CurData.out, sizeof m_before);
    }
    ~EditScope()
    {
        if (!m_result.refused)
            m_result.changed = std::memcmp(m_before, g_CurData.out, sizeof m_before) != 0;
    }
    bool refused() const { return m_result.refused; }
    // Refuses the edit (an argument out of range); nothing may be written after it.
    void refuse() { m_result.refused = true; }

private:
    QMutexLocker m_lock;
    Result &m_result;
    OutputRecord m_before[kOutputCount];
};

// Runs one edit: under the model lock, refused while the data are locked or
// when valid is false, otherwise body(result) writes the model.
template <typename Body>
Result runEdit(bool valid, Body body)
{
    Result r;
    EditScope scope(r);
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
