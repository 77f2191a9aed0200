#pragma once
// What one change of the model touched: the parts of each output record,
// the system bytes, the link tables and the names, and the control that made
// the edit. The edit path describes every edit it makes; a whole replacement
// of the data (full read, file load, preset recall, unlock, status report)
// names what it replaced. Panes compare a change with what they show.
//
// Changes are published (ModelEvents.h) and delivered in the GUI thread.

#include <QMetaType>
#include <cstdint>

#include "records/DeviceData.h"

class QObject;

struct ModelChange {
    // Parts of an output record.
    enum Part : uint8_t {
        Bands = 0x01,       // the 31 EQ bands
        Crossover = 0x02,   // items 32 and 35: frequencies, slopes, families, off flags
        Main = 0x04,        // item 31 but its delay: sound on, polarity, gain, EQ mode
        Mix = 0x08,         // items 33 and 34
        Delay = 0x10,       // the delay of item 31
        Lock = 0x20,        // item 36
        AllParts = 0x3F,
    };
    // The tables beside the records (ChannelTables.h).
    enum Table : uint8_t {
        EqLinks = 0x01,     // g_LinkGroup
        LRLinks = 0x02,     // g_LRLinkGroup, g_LRLinkMode
        DelayLinks = 0x04,  // g_DelayLinkGroup
        GainLinks = 0x08,   // g_GainLinkGroup
        Solo = 0x10,        // g_Solo
        TypeLock = 0x20,    // g_TypeButtonsLocked
        AllTables = 0x3F,
    };

    uint8_t parts[kOutputCount] = {};
    uint32_t bands[kOutputCount] = {};  // bit b: band b of the output (with the Bands part)
    uint64_t sysBytes[2] = {};      // bit i: system byte i (0..87)
    uint8_t tables = 0;
    bool names = false;             // the data's name or a stored preset's name
    bool locked = false;            // the password lock came or went: every pane shows other data
    // The control that made the edit (compared, never used), or null.
    const QObject *origin = nullptr;

    // Everything: what a whole replacement publishes.
    static ModelChange everything();

    bool isEmpty() const;
    bool touches(int output, uint8_t partMask) const;
    bool touchesAnyOutput(uint8_t partMask) const;
    bool touchesBand(int output, int band) const;
    bool touchesSys(int byte) const;
    // Any of the system bytes first .. first + count - 1.
    bool touchesSys(int first, int count) const;
    bool touchesTables(uint8_t mask) const { return (tables & mask) != 0; }

    // With Bands in partMask every band of the output counts as changed.
    void addOutput(int output, uint8_t partMask);
    void addBand(int output, int band);
    void addSys(int byte);
    // The union of both; the origin stays only when both name the same.
    void merge(const ModelChange &other);

    bool operator==(const ModelChange &o) const;
    bool operator!=(const ModelChange &o) const { return !(*this == o); }
};

Q_DECLARE_METATYPE(ModelChange)

// A copy of everything a change can name, taken under the model lock (the
// caller holds it), so that the difference after an edit can be described.
class ModelSnapshot
{
public:
    // Takes the copy now.
    ModelSnapshot();
    // What differs between the copy and the model now (origin not set).
    ModelChange changesSince() const;

private:
    OutputRecord m_out[kOutputCount];
    SysData m_sys;
    int m_tables[4][kOutputCount];
    int m_lrMode;
    bool m_solo[kOutputCount];
    bool m_typeLock;
    bool m_locked;
    uint8_t m_name[16];
    uint8_t m_presetNames[kStoredPresetCount][16];
};
