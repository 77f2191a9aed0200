/*
 * Records what an edit touched and works out what changed. ModelChange keeps per-output part and
 * band bitmasks, two 64-bit words of system-byte bits, table bits and flags, and offers add, query
 * and merge operations on them. ModelSnapshot copies the live globals; changesSince later compares
 * that copy with the globals field by field to build a ModelChange.
 */
#include "edit/ModelChange.h"

#include "records/ChannelTables.h"

#include <algorithm>
#include <cstring>

namespace {

// System bytes are split over two 64-bit words, so everything() and touchesSys rely on this count
// lying between 65 and 128.
constexpr int kSysByteCount = int(sizeof(SysData::b));

// Compares raw memory, so any differing byte marks the item changed.
bool differ(const void *a, const void *b, size_t size)
{
    return std::memcmp(a, b, size) != 0;
}

// One bit per band; with 31 bands this is 0x7FFFFFFF.
constexpr uint32_t kAllBands = (uint32_t(1) << kBandCount) - 1;

// bands is cleared first and filled here, so Bands is set exactly when at least one band bit is.
uint8_t recordParts(const OutputRecord &a, const OutputRecord &b, uint32_t &bands)
{
    uint8_t parts = 0;
    bands = 0;
    for (int i = 0; i < kBandCount; ++i) {
        if (differ(&a.band[i], &b.band[i], sizeof a.band[i]))
            bands |= uint32_t(1) << i;
    }
    if (bands)
        parts |= ModelChange::Bands;
    if (differ(&a.crossover, &b.crossover, sizeof a.crossover)
        || differ(&a.xoverOff, &b.xoverOff, sizeof a.xoverOff))
        parts |= ModelChange::Crossover;
    // Delay is left out of Main and reported as its own Delay part, so a delay-only edit does not
    // mark Main.
    if (a.main.soundOn != b.main.soundOn || a.main.polarity != b.main.polarity
        || a.main.gain() != b.main.gain() || a.main.eqMode != b.main.eqMode
        || a.main.carried != b.main.carried)
        parts |= ModelChange::Main;
    if (a.main.delay() != b.main.delay())
        parts |= ModelChange::Delay;
    if (differ(&a.mixA, &b.mixA, sizeof a.mixA) || differ(&a.mixB, &b.mixB, sizeof a.mixB))
        parts |= ModelChange::Mix;
    if (differ(&a.lock, &b.lock, sizeof a.lock))
        parts |= ModelChange::Lock;
    return parts;
}

} // namespace

ModelChange ModelChange::everything()
{
    ModelChange c;
    std::fill(c.parts, c.parts + kOutputCount, uint8_t(AllParts));
    std::fill(c.bands, c.bands + kOutputCount, kAllBands);
    c.sysBytes[0] = ~uint64_t(0);
    // With 88 system bytes the shift is 24, setting bits 0..23 of the second word, which are bytes
    // 64..87.
    c.sysBytes[1] = (uint64_t(1) << (kSysByteCount - 64)) - 1;
    c.tables = AllTables;
    c.names = true;
    c.locked = true;
    return c;
}

// The origin is ignored: a change that only names an origin still counts as empty.
bool ModelChange::isEmpty() const
{
    return !touchesAnyOutput(AllParts) && sysBytes[0] == 0 && sysBytes[1] == 0 && tables == 0
           && !names && !locked;
}

bool ModelChange::touches(int output, uint8_t partMask) const
{
    return output >= 0 && output < kOutputCount && (parts[output] & partMask) != 0;
}

bool ModelChange::touchesAnyOutput(uint8_t partMask) const
{
    return std::any_of(parts, parts + kOutputCount, [&](uint8_t p) { return (p & partMask) != 0; });
}

bool ModelChange::touchesBand(int output, int band) const
{
    return output >= 0 && output < kOutputCount && band >= 0 && band < kBandCount
           && ((bands[output] >> band) & 1);
}

bool ModelChange::touchesSys(int byte) const
{
    if (byte < 0 || byte >= kSysByteCount)
        return false;
    // Byte 70 maps to word 1, bit 6.
    return (sysBytes[byte / 64] >> (byte % 64)) & 1;
}

// A count of zero or less checks nothing and returns false.
bool ModelChange::touchesSys(int first, int count) const
{
    for (int b = first; b < first + count; ++b) {
        if (touchesSys(b))
            return true;
    }
    return false;
}

void ModelChange::addOutput(int output, uint8_t partMask)
{
    if (output < 0 || output >= kOutputCount)
        return;
    parts[output] |= partMask;
    // Adding the Bands part without naming bands marks every band of the output.
    if (partMask & Bands)
        bands[output] = kAllBands;
}

void ModelChange::addBand(int output, int band)
{
    if (output < 0 || output >= kOutputCount || band < 0 || band >= kBandCount)
        return;
    // A single band also sets the Bands part, keeping touches(output, Bands) consistent with
    // touchesBand.
    parts[output] |= Bands;
    bands[output] |= uint32_t(1) << band;
}

void ModelChange::addSys(int byte)
{
    if (byte >= 0 && byte < kSysByteCount)
        sysBytes[byte / 64] |= uint64_t(1) << (byte % 64);
}

void ModelChange::merge(const ModelChange &other)
{
    // An empty change has no say about the origin.
    if (other.isEmpty())
        return;
    const bool wasEmpty = isEmpty();
    for (int o = 0; o < kOutputCount; ++o) {
        parts[o] |= other.parts[o];
        bands[o] |= other.bands[o];
    }
    sysBytes[0] |= other.sysBytes[0];
    sysBytes[1] |= other.sysBytes[1];
    tables |= other.tables;
    names = names || other.names;
    locked = locked || other.locked;
    // An empty receiver adopts the other origin; equal origins stay; two different origins give
    // null, so the merged change names no single control.
    origin = wasEmpty || origin == other.origin ? other.origin : nullptr;
}

bool ModelChange::operator==(const ModelChange &o) const
{
    // The origin takes part in equality, so two changes with the same bits but different controls
    // differ.
    return std::equal(parts, parts + kOutputCount, o.parts)
           && std::equal(bands, bands + kOutputCount, o.bands) && sysBytes[0] == o.sysBytes[0]
           && sysBytes[1] == o.sysBytes[1] && tables == o.tables && names == o.names
           && locked == o.locked && origin == o.origin;
}

// ---- snapshot -------------------------------------------------------------------------

ModelSnapshot::ModelSnapshot()
{
    // The four link tables are copied in the order EQ, LR, delay, gain, which changesSince expects
    // when it pairs them with the flag array.
    std::memcpy(m_out, g_CurData.out, sizeof m_out);
    m_sys = g_CurSys;
    std::copy(g_LinkGroup, g_LinkGroup + kOutputCount, m_tables[0]);
    std::copy(g_LRLinkGroup, g_LRLinkGroup + kOutputCount, m_tables[1]);
    std::copy(g_DelayLinkGroup, g_DelayLinkGroup + kOutputCount, m_tables[2]);
    std::copy(g_GainLinkGroup, g_GainLinkGroup + kOutputCount, m_tables[3]);
    m_lrMode = g_LRLinkMode;
    std::copy(g_Solo, g_Solo + kOutputCount, m_solo);
    m_typeLock = g_TypeButtonsLocked;
    m_locked = g_Locked;
    std::memcpy(m_name, g_CurData.name, sizeof m_name);
    for (int p = 0; p < kStoredPresetCount; ++p)
        std::memcpy(m_presetNames[p], g_StoredPresets[p].name, sizeof m_presetNames[p]);
}

ModelChange ModelSnapshot::changesSince() const
{
    ModelChange c;
    // When the lock state changed, everything is reported without comparing anything else.
    if (m_locked != g_Locked) {
        c = ModelChange::everything();
        return c;
    }
    for (int o = 0; o < kOutputCount; ++o)
        c.parts[o] = recordParts(m_out[o], g_CurData.out[o], c.bands[o]);
    for (int b = 0; b < kSysByteCount; ++b) {
        if (m_sys.b[b] != g_CurSys.b[b])
            c.addSys(b);
    }
    const int *tables[4] = {g_LinkGroup, g_LRLinkGroup, g_DelayLinkGroup, g_GainLinkGroup};
    const uint8_t flags[4] = {ModelChange::EqLinks, ModelChange::LRLinks, ModelChange::DelayLinks,
                              ModelChange::GainLinks};
    for (int t = 0; t < 4; ++t) {
        if (!std::equal(m_tables[t], m_tables[t] + kOutputCount, tables[t]))
            c.tables |= flags[t];
    }
    // A changed left/right mode is reported as LRLinks, the same bit as its group table.
    if (m_lrMode != g_LRLinkMode)
        c.tables |= ModelChange::LRLinks;
    if (!std::equal(m_solo, m_solo + kOutputCount, g_Solo))
        c.tables |= ModelChange::Solo;
    if (m_typeLock != g_TypeButtonsLocked)
        c.tables |= ModelChange::TypeLock;
    bool names = differ(m_name, g_CurData.name, sizeof m_name);
    // Stops at the first differing preset name, since one difference is enough to set names.
    for (int p = 0; p < kStoredPresetCount && !names; ++p)
        names = differ(m_presetNames[p], g_StoredPresets[p].name, sizeof m_presetNames[p]);
    c.names = names;
    return c;
}
