#pragma once
// IconHelper: puts one character of the embedded icon font on a label or a
// button. When the font is missing (a build without it) the widgets get the
// character in the default font; nothing is reported.

#include <QFont>
#include <QObject>
#include <QString>

class QAbstractButton;
class QLabel;

class IconHelper : public QObject
{
    Q_OBJECT
public:
    // The embedded icon font.
    static const QString kFontResource;

    explicit IconHelper(QObject *parent = nullptr);   // null: the application object

    void setLabelIcon(QLabel *label, QChar c, int pointSize);
    void setButtonIcon(QAbstractButton *button, QChar c, int pointSize);

    QFont iconFont() const { return m_iconFont; }
    bool hasIconFont() const { return m_hasFont; }

    // Registers a font file once per process and returns its first family,
    // or an empty string when the file is missing or holds no font.
    static QString registerFont(const QString &path);

private:
    void applyTo(QWidget *widget, int pointSize);

    QFont m_iconFont;
    bool m_hasFont = false;
};
