/*
 * Writes each drawn image as a PNG under the output folder as soon as add is called, and records
 * it as an entry whose alias and file are the same relative path. addStatic records files kept
 * where they are, under a separate alias. writeQrc then lists every entry, so it must come after
 * all add and addStatic calls. A failure or a repeated alias does not stop the run: it clears m_ok
 * and is kept in m_errors for the caller to report.
 */
#include "ImageSet.h"

#include "PngWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

ImageSet::ImageSet(const QString& outDir) : m_outDir(outDir)
{
    QDir().mkpath(outDir);
}

void ImageSet::add(const QString& resourcePath, const QImage& image)
{
    // The same relative path serves as the resource alias and as the file name in the .qrc, which
    // is written into the same folder.
    const QString rel = resourcePath + QStringLiteral(".png");
    const QString file = QDir(m_outDir).filePath(rel);
    QDir().mkpath(QFileInfo(file).absolutePath());
    // A null image counts as a write failure, and no entry is recorded for it.
    if (image.isNull() || !writePng(image, file)) {
        m_ok = false;
        m_errors << QStringLiteral("cannot write %1").arg(file);
        return;
    }
    if (m_aliases.contains(rel)) {
        m_ok = false;
        m_errors << QStringLiteral("%1 drawn twice").arg(rel);
        return;
    }
    m_aliases.insert(rel);
    m_entries.push_back({rel, rel});
}

void ImageSet::addStatic(const QString& alias, const QString& absolutePath)
{
    if (m_aliases.contains(alias)) {
        m_ok = false;
        m_errors << QStringLiteral("%1 listed twice").arg(alias);
        return;
    }
    m_aliases.insert(alias);
    // The stored file is the absolute path, so it differs from the alias and writeQrc gives the
    // entry an alias attribute.
    m_entries.push_back({alias, QFileInfo(absolutePath).absoluteFilePath()});
}

static QString xmlEscaped(const QString& s)
{
    QString r = s;
    // The ampersand is replaced first; otherwise the ampersands of the entities added after it
    // would be escaped again.
    r.replace('&', QStringLiteral("&amp;")).replace('<', QStringLiteral("&lt;"))
     .replace('>', QStringLiteral("&gt;")).replace('"', QStringLiteral("&quot;"));
    return r;
}

bool ImageSet::writeQrc(const QString& qrcName) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed run
    // leaves any earlier .qrc in place.
    QSaveFile f(QDir(m_outDir).filePath(qrcName));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out.setCodec("UTF-8");
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/\">\n";
    for (const Entry& e : m_entries) {
        // Entries from add have alias equal to file, so a plain file element is enough and rcc
        // names the resource by that path.
        if (e.alias == e.file)
            out << "        <file>" << xmlEscaped(e.file) << "</file>\n";
        else
            out << "        <file alias=\"" << xmlEscaped(e.alias) << "\">"
                << xmlEscaped(e.file) << "</file>\n";
    }
    out << "    </qresource>\n</RCC>\n";
    out.flush();
    // commit returns false when any earlier write failed.
    return f.commit();
}
