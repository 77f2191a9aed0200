#pragma once
// Frame builder, report chunker and change detector of the link, and the
// thread that runs each of them:
//
//   buildFrame()    any thread: the request slots (GUI thread), the link
//                   thread's full read and status poll, through
//                   FrameBatches.h. It reads the model under the model lock
//                   and keeps nothing (BufDataProce.cpp). A bootloader
//                   command's frame takes its payload from the firmware
//                   image: link thread only (the upgrade cycle).
//   loadFrame(), nextReport()
//                   the report chunker, link thread only: the link and
//                   upgrade cycles write their head frame through it. It is
//                   the ReportChunker (DeviceFrames.h) this object holds.
//   detectChange(), detectChangeUnlessIdle()
//                   the change detector, link thread only, run when the send
//                   queue is empty (BufDataProce_Detect.cpp). Its rules are
//                   ChangeDetector.h; its signals are emitted in the link
//                   thread after the model lock has been released and reach
//                   DataCommunication's request slots in the GUI thread.
//
// The object itself lives in the GUI thread, a child of its link's
// DataCommunication.
//
// buildFrame() turns a header (normally g_TxHeader) into a complete frame,
// taking item payloads from the last-sent copies (g_SentData, g_SentSys), the
// name from the live data and whole records from the stored presets.
// detectChange() serves one request flag or finds the first difference
// between the live records and their last-sent copies, copies it into the
// last-sent copy and emits one signal naming what to send (the bulk step may
// emit several).

#include "protocol/DeviceFrames.h"
#include <QObject>
#include <QByteArray>

class BufDataProce : public QObject
{
    Q_OBJECT
public:
    explicit BufDataProce(QObject *parent = nullptr);

    // Any thread. The frame of g_TxHeader (read under the model lock). While
    // g_UpgradeRunning, a class-9 write of a bootloader command takes its
    // payload from the firmware image (UpgradePayload.h); partial and
    // partialLength shape the last block of a part there and nowhere else.
    QByteArray buildFrame(bool partial = false, int partialLength = 0);
    // The same for an explicit header; needs no builder object.
    static QByteArray buildFrame(const FrameHeader &header, bool partial = false,
                                 int partialLength = 0);

    // Link thread. Chunking of a queued frame into 65-byte reports.
    bool loadFrame(const QByteArray &frame) { return m_chunker.loadFrame(frame); }
    bool loadFrame(const char *data, int length) { return m_chunker.loadFrame(data, length); }
    // Fills report[0..64] with the next part of the loaded frame; false when
    // the whole frame has been handed out.
    bool nextReport(uint8_t *report) { return m_chunker.nextReport(report); }

    // Link thread. One detector run; always true.
    bool detectChange();
    // One detector run that leaves the idle case to the caller: a run that
    // finds nothing to send but the status report (nothing differs, or a
    // bulk request still waits for its sub-request) emits nothing and
    // returns true, and the caller asks for the status itself. Any other run
    // emits as detectChange() does and returns false.
    bool detectChangeUnlessIdle();

signals:
    void sendSYSData(int item);
    void delPGGroup(int preset);
    void sendMusicData(int channel, int item);
    void sendOutputData(int output, int item);
    void sendPresetFile();
    void getAllUserProgrom();
    void setConfigFlg(int mode);
    void setDownMCUPreset();
    void setUpMCUPreset();

private:
    bool runDetector(bool idleToCaller);

    ReportChunker m_chunker;
};
