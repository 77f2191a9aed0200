#pragma once
// A label whose text colour is held as a style sheet, so that its owner can
// recolour it at run time; optionally clickable.

#include <QFont>
#include <QLabel>
#include <QString>

class NumLabel : public QLabel
{
    Q_OBJECT

public:
    explicit NumLabel(QWidget *parent = nullptr);

    // Replaces the label's style sheet by "color:" + colour.
    void setTextColor(const QString &color);
    void highlight();
    void unhighlight();
    void setFontPointSize(int size);
    void setBold(bool bold);
    void setClickable(bool clickable);

    QString currentColor() const { return m_currentColor; }
    bool isClickable() const { return m_clickable; }

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString m_currentColor{QStringLiteral("#666")};
    QString m_highlightColor{QStringLiteral("#F00")};
    QString m_normalColor{QStringLiteral("#666")};
    QFont m_font;
    bool m_clickable = false;
};
