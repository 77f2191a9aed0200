#pragma once
// Shared helpers of the preset-file tests: model snapshots, fill patterns and
// documents taken apart and put back together.

#include "records/DeviceData.h"
#include "files/PresetFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>

// Every record an open may write, copied whole.
struct ModelSnapshot {
    PresetData cur, sent, stored[kStoredPresetCount];
    SysData sys, sentSys;

    static ModelSnapshot take()
    {
        QMutexLocker lock(&g_ModelMutex);
        ModelSnapshot s;
        s.cur = g_CurData;
        s.sent = g_SentData;
        for (int i = 0; i < kStoredPresetCount; ++i)
            s.stored[i] = g_StoredPresets[i];
        s.sys = g_CurSys;
        s.sentSys = g_SentSys;
        return s;
    }

    bool operator==(const ModelSnapshot &o) const
    {
        return std::memcmp(this, &o, sizeof(*this)) == 0;
    }
};

// Fills bytes with a pattern that differs per seed and per position.
inline void fillPattern(void *p, size_t n, uint32_t seed)
{
    auto *b = static_cast<uint8_t *>(p);
    uint32_t x = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = uint8_t(x >> 16);
    }
}

// Gives every record of the model its own pattern.
inline void fillModel(uint32_t seed)
{
    QMutexLocker lock(&g_ModelMutex);
    fillPattern(&g_CurData, sizeof(g_CurData), seed + 1);
    fillPattern(&g_SentData, sizeof(g_SentData), seed + 2);
    for (int i = 0; i < kStoredPresetCount; ++i)
        fillPattern(&g_StoredPresets[i], sizeof(PresetData), seed + 3 + uint32_t(i));
    fillPattern(&g_CurSys, sizeof(g_CurSys), seed + 10);
    fillPattern(&g_SentSys, sizeof(g_SentSys), seed + 11);
}

// The document inside the bytes of a file.
inline QJsonObject documentOf(const QByteArray &fileBytes)
{
    return QJsonDocument::fromJson(PresetFile::scramble(fileBytes)).object();
}

// The bytes of a file holding the document.
inline QByteArray fileOf(const QJsonObject &doc)
{
    return PresetFile::scramble(QJsonDocument(doc).toJson(QJsonDocument::Compact));
}

inline QByteArray fileOfText(const QByteArray &text)
{
    return PresetFile::scramble(text);
}

inline QJsonArray byteArray(int count, int value)
{
    QJsonArray a;
    for (int i = 0; i < count; ++i)
        a.append(value);
    return a;
}
