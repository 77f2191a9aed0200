#pragma once
// The state and answers of the simulated processor, without any transport:
// one host frame in, its reply frames out. It keeps the current data, six
// stored presets (name and records), the system items and the status
// report, so that whatever is written reads back the same.
//
// Answers (class, channel, value and data id of the reply are those of the
// request):
//   reads (0xA2)  class 9: item 0 name (13 bytes, value 0..6), 2/5/6/7/52/8
//                 the 8 system bytes, 18 the 48 device-information bytes,
//                 3 the status report (30 values), 4 the version text;
//                 class 4: the 296-byte output record (data id 'w': value
//                 0 current data, 1..6 stored preset; any other data id with
//                 value 1..6 recalls that preset's output into the current
//                 data); class 3: the 112-byte music record;
//                 'S' with the payload, or 'Q' when there is nothing to read.
//   writes (0xA1) stored, answered 'Q' (or an 'S' echo of the payload when
//                 echoWrites is set). A value-v name write renames stored
//                 preset v; an all-zero name deletes it.
//   bootloader    class-9 writes with a command 49..51, 54..59 in the channel
//                 byte go to the bootloader (SimBootloader.h), which answers
//                 them only after the handshake; while it listens, normal
//                 frames get no answer.
// The records are the device's own (SimProcessorDefaults.h), not the
// program's. Not thread-safe by itself: the simulator serialises the calls.

#include "protocol/DeviceFrames.h"
#include "sim/SimProcessorDefaults.h"
#include "sim/SimBootloader.h"

#include <QByteArray>
#include <QList>
#include <QString>

class SimProcessor
{
public:
    static constexpr int kStatusLength = 30;
    static constexpr int kNameReplyLength = 13;

    SimProcessor();

    // Back to the state of a new device: the factory data, empty stored
    // presets (their records those of the factory data), the expected
    // version.
    void reset();
    // Locks the current data as the program's lock does: the locked marker
    // in the lock item of every output, the six password bytes in bytes 2..7
    // of output 1's lock item.
    void lock(const QByteArray &password);

    struct Options {
        bool wrongVersion = false;  // answer the version read with a foreign tag
        bool echoWrites = false;    // answer writes (upgrade commands too) with an 'S' echo
    };
    // The replies to one host frame (normally exactly one).
    QList<QByteArray> handleFrame(const FrameHeader &header, const QByteArray &payload,
                                  const Options &options);

    // True when the last handled frame was an accepted bootloader restart (54).
    bool restartRequested() const { return m_boot.restartRequested(); }
    // The handshake reports reach the bootloader here.
    SimBootloader &bootloader() { return m_boot; }
    const SimBootloader &bootloader() const { return m_boot; }
    // Upgrade commands received, in order (handshake reports not included).
    const QList<int> &upgradeCommands() const { return m_upgradeCommands; }
    void clearUpgradeCommands() { m_upgradeCommands.clear(); }

    // State (value 0 = current data, 1..6 = stored preset; out of range:
    // empty result or no change).
    QString versionText() const { return m_version; }
    void setVersionText(const QString &text) { m_version = text; }
    QByteArray name(int value) const;            // 16 bytes
    void setName(int value, const QByteArray &name);
    QByteArray output(int value, int channel) const;   // 296 bytes
    void setOutput(int value, int channel, const QByteArray &record);
    QByteArray music(int value) const;           // 112 bytes
    QByteArray sys() const;                      // 88 bytes
    void setSysByte(int index, uint8_t byte);    // the device's own controls
    QByteArray statusReport() const;             // 30 bytes

    static QString foreignVersionText() { return QStringLiteral("VEDB-RX2.00"); }
    // A reply frame to request: its class, channel, value and data id, the
    // given type and payload.
    static QByteArray reply(const FrameHeader &request, uint8_t type, const QByteArray &payload);

private:
    QByteArray readPayload(const FrameHeader &h, bool wrongVersion, bool *ok);
    bool storeWrite(const FrameHeader &h, const QByteArray &payload);
    SimSetting *setting(int value);              // nullptr when out of range
    const SimSetting *setting(int value) const;

    SimSetting m_current;
    SimSetting m_presets[kSimStoredPresets];
    uint8_t m_sys[kSimSysBytes];
    QString m_version;
    SimBootloader m_boot;
    QList<int> m_upgradeCommands;
};
