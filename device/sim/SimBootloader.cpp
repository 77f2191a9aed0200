/*
 * Simulates the bootloader's acceptance of upgrade commands. handle() answers nothing until
 * handshake() has set the active flag. It then asks accepts() whether the command passes and acks
 * it with either its own channel or kRefusal. The PAN and MCU sums and the expected DSP address
 * persist between commands. So a 51 or 57 checks every block added since the last 49 or 55, and a
 * 59 must follow 58 and the blocks before it.
 */
#include "sim/SimBootloader.h"
#include "sim/SimProcessor.h"

namespace {
constexpr int kDspBlockData = 44;
}

void SimBootloader::reset()
{
    m_active = false;
    m_restart = false;
    m_pan.start();
    m_mcu.start();
    m_nextDspAddress = -1;
    m_dspAddresses.clear();
}

bool SimBootloader::isCommand(int c)
{
    // 52 and 53 are left out, so class-9 writes on those channels reach the normal processor.
    return (c >= 49 && c <= 51) || (c >= 54 && c <= 59);
}

void SimBootloader::Sum::add(const QByteArray &block)
{
    for (char b : block)
        x ^= uint8_t(b);
    // Only the last block added sets tailFF. For example, blocks 01 FF starting from 0x12 give
    // 0xEC, and 0x13 (0xEC ^ 0xFF) is also accepted.
    tailFF = !block.isEmpty() && uint8_t(block.back()) == 0xFF;
}

bool SimBootloader::accepts(const FrameHeader &h, const QByteArray &payload)
{
    // An empty payload's checksum byte counts as 0.
    const uint8_t first = payload.isEmpty() ? 0 : uint8_t(payload.at(0));
    switch (h.channel) {
    case 49: m_pan.start(); return true;
    case 50: m_pan.add(payload); return true;
    case 51: return !m_refuseChecksums && m_pan.matches(first);
    case 55: m_mcu.start(); return true;
    case 56: m_mcu.add(payload); return true;
    case 57: return !m_refuseChecksums && m_mcu.matches(first);
    case 58:
        m_nextDspAddress = 0;
        m_dspAddresses.clear();
        return true;
    case 59: {
        if (payload.size() < 4 || m_nextDspAddress < 0)
            return false;
        // The first four payload bytes are a little-endian address. After an erase, 2C 00 00 00
        // (44) is accepted as the second block.
        const uint32_t a = uint32_t(uint8_t(payload[0])) | uint32_t(uint8_t(payload[1])) << 8
                           | uint32_t(uint8_t(payload[2])) << 16 | uint32_t(uint8_t(payload[3])) << 24;
        if (a != uint32_t(m_nextDspAddress))
            return false;
        m_dspAddresses.append(a);
        m_nextDspAddress += kDspBlockData;
        return true;
    }
    default:
        return true;                // 54: restart
    }
}

QList<QByteArray> SimBootloader::handle(const FrameHeader &h, const QByteArray &payload)
{
    // The restart flag describes only the latest command, so it is cleared before any early
    // return.
    m_restart = false;
    if (!m_active)
        return {};
    if (!accepts(h, payload)) {
        // A refusal copies the request header with kRefusal as the channel.
        FrameHeader refused = h;
        refused.channel = kRefusal;
        return {SimProcessor::reply(refused, kReplyAck, QByteArray())};
    }
    m_restart = h.channel == 54;
    if (h.channel == 57)
        m_active = false;           // the new firmware runs
    return {SimProcessor::reply(h, kReplyAck, QByteArray())};
}
