#pragma once
// Collects the drawn images, writes them as PNG files under an output folder
// and writes the .qrc that embeds them (plus the static skin files) under
// the resource paths the widgets load them from.

#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class ImageSet
{
public:
    explicit ImageSet(const QString& outDir);

    // resourcePath is relative to ":/", without extension, for example
    // "Theme/Default/Button/Btn_Normal". The file is written as <path>.png.
    void add(const QString& resourcePath, const QImage& image);

    // A file taken as it is (style sheets and other static skin files).
    void addStatic(const QString& alias, const QString& absolutePath);

    bool writeQrc(const QString& qrcName) const;

    int count() const { return m_entries.size(); }
    bool ok() const { return m_ok; }
    QStringList errors() const { return m_errors; }

private:
    struct Entry { QString alias; QString file; };
    QString m_outDir;
    QVector<Entry> m_entries;
    QSet<QString> m_aliases;
    QStringList m_errors;
    bool m_ok = true;
};
