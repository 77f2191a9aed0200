#pragma once
// The model in a known start state, the one the program has before its first
// read: records, sent copies, stored presets, lamps, link tables, current
// output and band, lock and lamp hold as initDeviceData leaves them; with
// ClearRequests also no request pending.

#include "DeviceData.h"
#include "RequestFlags.h"

#include <QMutexLocker>

struct ModelFixture {
    enum Requests { KeepRequests, ClearRequests };

    explicit ModelFixture(Requests requests = KeepRequests) { reset(requests); }

    static void reset(Requests requests = KeepRequests)
    {
        initDeviceData();
        if (requests == ClearRequests) {
            QMutexLocker lock(&g_ModelMutex);
            clearRequestFlags();
        }
    }
};
