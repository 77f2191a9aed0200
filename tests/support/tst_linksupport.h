#pragma once
// Shared helpers of the link tests: a private settings folder, frame
// decoding and a link started against the simulated processor.

#include "link/DataCommunication.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "link/HID_UsbTool.h"
#include "records/RequestFlags.h"
#include "records/Conversions.h"
#include "sim/HidSimulator.h"
#include "tst_main.h"
#include "tst_linkstate.h"
#include "tst_modelfixture.h"
#include "tst_waits.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// How the link's tests start: no window, the settings written into a
// temporary folder.
inline testmain::Start linkStart()
{
    return testmain::guiless().privateSettings().systemDpi();
}

inline const FrameHeader &headerOf(const QByteArray &frame)
{
    return *reinterpret_cast<const FrameHeader *>(frame.constData());
}

inline QByteArray payloadOf(const QByteArray &frame)
{
    return frame.mid(kFrameHeaderSize, headerOf(frame).length());
}

// "W4/2/5v0" style key of a frame: direction, class, channel, data id, value.
inline QString frameKey(const QByteArray &frame)
{
    const FrameHeader &h = headerOf(frame);
    return QStringLiteral("%1%2/%3/%4v%5")
        .arg(h.type == kFrameWrite ? QLatin1Char('W') : h.type == kFrameRead ? QLatin1Char('R') : QLatin1Char('?'))
        .arg(h.devClass)
        .arg(h.channel)
        .arg(h.dataId)
        .arg(h.value);
}

inline QStringList frameKeys(const QList<QByteArray> &frames)
{
    QStringList keys;
    for (const QByteArray &f : frames)
        keys << frameKey(f);
    return keys;
}

inline void clearSendQueue()
{
    QMutexLocker q(&g_SendQueueMutex);
    g_SendQueue.clear();
    g_SendProgress.clear();
    g_SendCommand.clear();
}

inline int sendQueueSize()
{
    QMutexLocker q(&g_SendQueueMutex);
    return g_SendQueue.size();
}

// Waits until the spy has seen n signals (or the safety limit is up).
inline bool waitCount(const QSignalSpy &spy, int n = 1)
{
    return QTest::qWaitFor([&] { return spy.count() >= n; }, kWaitLimitMs);
}

inline QList<int> intArgs(const QSignalSpy &spy)
{
    QList<int> v;
    for (const QList<QVariant> &args : spy)
        v << args.at(0).toInt();
    return v;
}

inline QList<int> range(int from, int to)
{
    QList<int> v;
    for (int i = from; i <= to; ++i)
        v << i;
    return v;
}

inline QByteArray pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + seed * 13 + 1) & 0xFF);
    return b;
}

// Fresh model, fresh simulated device, empty queue.
inline SimDevice *resetWorld()
{
    HidSimulator *sim = HidSimulator::install();
    ModelFixture::reset(ModelFixture::ClearRequests);
    sim->resetAll();
    clearSendQueue();
    return sim->device(0);
}

// A link to the simulated processor, started the way the main window does.
struct LinkRun {
    HID_UsbTool tool;
    std::unique_ptr<DataCommunication> link;
    std::unique_ptr<QSignalSpy> closed, progress, dataOver, allData, lamp, bar, download, name;

    bool start()
    {
        if (!tool.autoConnect())
            return false;
        g_Linked = true;
        link.reset(new DataCommunication);
        closed.reset(new QSignalSpy(link.get(), &DataCommunication::USB_Closed));
        progress.reset(new QSignalSpy(link.get(), &DataCommunication::submitPersent));
        dataOver.reset(new QSignalSpy(link.get(), &DataCommunication::reDataOver));
        allData.reset(new QSignalSpy(link.get(), &DataCommunication::readOutAllData));
        lamp.reset(new QSignalSpy(link.get(), &DataCommunication::reLampDataOver));
        bar.reset(new QSignalSpy(link.get(), &DataCommunication::showProcessBar));
        download.reset(new QSignalSpy(link.get(), &DataCommunication::sendDownPresetFile));
        name.reset(new QSignalSpy(link.get(), &DataCommunication::updateEffName));
        link->requestVersion();
        link->start();
        return true;
    }

    // The link is up and the full read is done.
    bool startAndRead(int timeoutMs = kWaitLimitMs)
    {
        if (!start())
            return false;
        return QTest::qWaitFor([this] { return dataOver->count() > 0; }, timeoutMs);
    }

    void stop()
    {
        if (link) {
            link->stopLink();
            tool.closeDevice();
            QVERIFY(link->wait(kWaitLimitMs));
            link.reset();
        } else {
            tool.closeDevice();
        }
        LinkStateFixture::reset();
    }

    ~LinkRun() { stop(); }
};
