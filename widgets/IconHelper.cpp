/*
 * Registers the embedded icon font and keeps one QFont of its family, which it reuses for labels
 * and buttons. registerFont caches the family it finds for each path, failures included, so each
 * file is read at most once per process. The setters put the requested point size on that shared
 * font, give it to the widget and show the single character as text.
 */
#include "IconHelper.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QLabel>
#include <QStringList>

const QString IconHelper::kFontResource = QStringLiteral(":/Theme/fontawesome-webfont.ttf");

IconHelper::IconHelper(QObject *parent)
    : QObject(parent ? parent : QCoreApplication::instance())
{
    const QString family = registerFont(kFontResource);
    m_hasFont = !family.isEmpty();
    if (m_hasFont) {
        m_iconFont.setFamily(family);
        m_iconFont.setFamilies({family});   // not the application's family list
    }
}

QString IconHelper::registerFont(const QString &path)
{
    // Each path once: another registration of the same file would add the
    // same family again.
    static QHash<QString, QString> registered;
    const auto it = registered.constFind(path);
    if (it != registered.constEnd())
        return *it;
    QString family;
    if (QFile::exists(path)) {
        const int id = QFontDatabase::addApplicationFont(path);
        if (id >= 0) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            // A font that registered but names no family is removed again, and the empty family is
            // cached for its path.
            if (!families.isEmpty())
                family = families.first();
            else
                QFontDatabase::removeApplicationFont(id);
        }
    }
    registered.insert(path, family);
    return family;
}

void IconHelper::applyTo(QWidget *widget, int pointSize)
{
    // Sizes below 1 become 1, since QFont ignores non-positive point sizes; the shared font keeps
    // the last size.
    m_iconFont.setPointSize(qMax(1, pointSize));
    widget->setFont(m_iconFont);
}

void IconHelper::setLabelIcon(QLabel *label, QChar c, int pointSize)
{
    if (!label)
        return;
    applyTo(label, pointSize);
    label->setText(QString(c));
}

void IconHelper::setButtonIcon(QAbstractButton *button, QChar c, int pointSize)
{
    if (!button)
        return;
    applyTo(button, pointSize);
    button->setText(QString(c));
}
