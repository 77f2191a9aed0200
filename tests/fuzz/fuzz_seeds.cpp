// Writes small seed corpora for the fuzz targets:
//   fuzz_seeds <corpus folder>   ->  <folder>/presetfile, <folder>/framereceiver

#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "files/PresetFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

// True only when the file opens and every byte is written, so a short write also fails the run.
bool write(const QString &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(QDir(dir).filePath(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Prepends the mode byte that both fuzz targets read as input byte 0.
QByteArray withMode(char mode, const QByteArray &rest)
{
    return QByteArray(1, mode) + rest;
}

QByteArray text(const QJsonObject &doc)
{
    return QJsonDocument(doc).toJson(QJsonDocument::Compact);
}

// A group with one music and one output entry, far smaller than a saved group, so the fuzzer
// starts from short arrays in each field.
QJsonObject smallGroup()
{
    QJsonObject g;
    g.insert("group_name", QJsonArray{67, 117, 115});
    g.insert("music", QJsonObject{{"music", QJsonArray{QJsonArray{31, 0, 88, 2}}}});
    g.insert("output", QJsonObject{{"output", QJsonArray{QJsonArray{80, 0, 88, 2}, QJsonArray{300}}}});
    return g;
}

// Fills the header (sync, device address, payload length) and lets assembleFrame join it with the
// payload.
QByteArray frame(uint8_t type, uint8_t devClass, uint8_t channel, uint8_t dataId, const QByteArray &payload)
{
    FrameHeader h = {};
    h.setSync();
    h.type = type;
    h.address = g_DeviceAddress;
    h.devClass = devClass;
    h.channel = channel;
    h.dataId = dataId;
    h.setLength(uint16_t(payload.size()));
    return assembleFrame(h, payload);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    // The saved presets and the record payload below are taken from the data this sets up.
    initDeviceData();
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString presets = QDir(root).filePath("presetfile");
    const QString frames = QDir(root).filePath("framereceiver");
    QDir().mkpath(presets);
    QDir().mkpath(frames);
    bool ok = true;

    // Preset files: byte 0 bit 0 = scene, bit 1 = raw file bytes.
    PresetFile pf;
    // Text-mode seeds hold scramble of the file bytes, because the preset target applies scramble
    // to text-mode input before opening it.
    const QByteArray sceneFile = pf.saveToBytes(true);
    const QByteArray sceneText = PresetFile::scramble(sceneFile);
    QJsonObject whole = QJsonDocument::fromJson(PresetFile::scramble(pf.saveToBytes(false))).object();
    const QByteArray wholeText = text(whole);

    // QJsonObject writes its keys in sorted order, so "system" is appended by hand to make it the
    // last key; the two chops then drop the object's closing brace and the array's closing
    // bracket.
    const QJsonArray system = whole.value("system").toArray();
    QJsonObject systemLast = whole;
    systemLast.remove("system");
    QByteArray truncated = text(systemLast);
    truncated.chop(1);
    truncated += ",\"system\":" + QJsonDocument(system).toJson(QJsonDocument::Compact);
    truncated.chop(1);                               // lost "]}"

    // Keeps the other keys of a whole-machine file but gives "system" and "data" tiny values.
    QJsonObject small = whole;
    small.insert("system", QJsonArray{1, 60, 60});
    small.insert("data", QJsonArray{smallGroup(), smallGroup()});
    // A scene document: marked single, with no "system" key, and one group as "data" rather than
    // an array.
    QJsonObject smallScene = whole;
    smallScene.remove("system");
    smallScene.insert("fileType", "single");
    smallScene.insert("data", smallGroup());

    ok &= write(presets, "scene", withMode(1, sceneText));
    ok &= write(presets, "whole", withMode(0, wholeText));
    ok &= write(presets, "truncated", withMode(0, truncated));
    // Sixteen NUL bytes after valid scene text.
    ok &= write(presets, "nul-tail", withMode(1, sceneText + QByteArray(16, '\0')));
    // Mode 3 sets both bits: a scene file given as raw file bytes.
    ok &= write(presets, "raw-scene", withMode(3, sceneFile));
    ok &= write(presets, "small-whole", withMode(0, text(small)));
    ok &= write(presets, "small-scene", withMode(1, text(smallScene)));
    ok &= write(presets, "empty-object", withMode(0, "{}"));

    // Frames: byte 0 = 0 for whole reports, else piece size.
    const QByteArray record = frame(kReplyData, kClassOutput, 2, kWholeChannel,
                                    QByteArray(reinterpret_cast<const char *>(&g_CurData.out[2]), 296));
    // Each frame seed is a complete frame, fed as whole reports (mode 0) unless a piece size is
    // chosen.
    const QByteArray ack = frame(kReplyAck, kClassSys, kSysMain, 0, QByteArray());
    const QByteArray version = frame(kReplyData, kClassSys, kSysVersion, 0, QByteArray("VEDA-RI1.00", 11));
    // A copy of ack with the low bit of its second-to-last byte flipped, then a good ack, so the
    // receiver must carry on after a damaged frame.
    QByteArray badXor = ack;
    badXor[badXor.size() - 2] = char(badXor.at(badXor.size() - 2) ^ 1);
    QByteArray huge = ack;
    huge[12] = char(0xFF);
    huge[13] = char(0xFF);

    ok &= write(frames, "record", withMode(0, record));
    ok &= write(frames, "ack", withMode(0, ack));
    // Mode 7 feeds pieces of 7 % 64 + 1 = 8 bytes, so junk and frame bytes share pieces.
    ok &= write(frames, "junk-version", withMode(7, QByteArray("\x6b\x6b\x00\xee\x6b", 5) + version));
    ok &= write(frames, "two-frames", withMode(0, ack + version));
    ok &= write(frames, "bad-xor-then-good", withMode(0, badXor + ack));
    ok &= write(frames, "huge-length", withMode(0, huge + record));
    // Mode 5 gives pieces of 6 bytes, splitting both frames across calls.
    ok &= write(frames, "pieces", withMode(5, record + ack));

    if (!ok) {
        std::fprintf(stderr, "fuzz_seeds: cannot write the corpus\n");
        return 1;
    }
    return 0;
}
