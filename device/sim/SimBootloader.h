#pragma once
// The bootloader of the simulated processor.
//
// It listens only after the handshake reports (32 pairs 0x43 0x11 in one
// report); from then on it answers each upgrade command (class-9 write,
// command in the channel byte) with a 'Q' whose channel is that command,
// and the processor answers no normal frame. It keeps listening across its
// restarts (54) and leaves when it has accepted 57: the new firmware runs.
//
// What it checks, refusing with a 'Q' whose channel is 0 (not the command):
//   51 / 57  the checksum against the XOR (start 0x12) of the PAN / MCU bytes
//            received after their first four; the last block's 0xFF padding
//            is not part of the image, so a block that ends in 0xFF also
//            admits the checksum without one padding byte's XOR;
//   59       the block's address: 0 after the erase (58), then +44 a block;
//            a block before any erase is refused.
// refuseChecksums makes it refuse every 51 and 57.

#include "protocol/DeviceFrames.h"

#include <QByteArray>
#include <QList>
#include <cstdint>

class SimBootloader
{
public:
    static constexpr uint8_t kRefusal = 0;     // channel byte of a refusal

    void reset();                   // normal firmware, nothing received
    void handshake() { m_active = true; }
    bool active() const { return m_active; }
    void setRefuseChecksums(bool on) { m_refuseChecksums = on; }

    // The reply to an upgrade command; empty while not listening.
    QList<QByteArray> handle(const FrameHeader &header, const QByteArray &payload);
    // The last handled command was an accepted restart (54).
    bool restartRequested() const { return m_restart; }
    void clearRestart() { m_restart = false; }
    // Addresses of the DSP blocks accepted since the last erase.
    const QList<uint32_t> &dspAddresses() const { return m_dspAddresses; }

    static bool isCommand(int channel);

private:
    struct Sum {
        uint8_t x = 0x12;
        bool tailFF = false;
        void start() { x = 0x12; tailFF = false; }
        void add(const QByteArray &block);
        bool matches(uint8_t c) const { return c == x || (tailFF && c == uint8_t(x ^ 0xFF)); }
    };
    bool accepts(const FrameHeader &h, const QByteArray &payload);

    bool m_active = false;
    bool m_refuseChecksums = false;
    bool m_restart = false;
    Sum m_pan, m_mcu;
    int64_t m_nextDspAddress = -1;  // -1: not erased
    QList<uint32_t> m_dspAddresses;
};
