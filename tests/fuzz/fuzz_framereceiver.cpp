// Fuzzes the frame receiver with arbitrary report data. Input byte 0 chooses
// how the rest is fed: 0 as 64-byte reports through feedReport, otherwise in
// pieces of (byte 0 % 64) + 1 bytes through assembleBytes. Every accepted
// frame must pass the frame check and fit the receive buffer.

#include "protocol/DeviceFrames.h"
#include "protocol/FrameReceiver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "frame receiver fuzz: %s\n", what);
        std::abort();
    }
}

void checkAccepted(const FrameReceiver &r)
{
    const int n = r.payloadLength();
    check(n + kFrameOverhead - 3 <= kReceiveBufferSize, "frame larger than the buffer");
    const QByteArray f = r.frame();
    check(f.size() == n + kFrameOverhead, "frame size");
    check(isValidFrame(f), "accepted frame fails its check");
    check(r.payload().size() == n, "payload size");
    check(std::memcmp(r.header().bytes(), f.constData(), kFrameHeaderSize) == 0, "header differs from frame");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int mode = data[0];
    const uint8_t *p = data + 1;
    size_t left = size - 1;
    FrameReceiver r;
    while (left > 0) {
        bool accepted;
        size_t used;
        if (mode == 0) {
            uint8_t report[g_ReportLength] = {};
            used = left < size_t(kReportDataSize) ? left : size_t(kReportDataSize);
            std::memcpy(report + 1, p, used);
            accepted = r.feedReport(report);
            for (uint8_t b : report)
                check(b == 0, "report not zeroed");
        } else {
            const size_t piece = size_t(mode % kReportDataSize) + 1;
            used = left < piece ? left : piece;
            accepted = r.assembleBytes(p, int(used));
        }
        check(r.heldBytes() >= 0 && r.heldBytes() <= kReceiveBufferSize, "held bytes out of range");
        if (accepted)
            checkAccepted(r);
        p += used;
        left -= used;
    }
    return 0;
}
