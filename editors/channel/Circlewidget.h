#pragma once
// The pulsing round handle the EQ graph lays over its selected item: a disc
// with the item's text and a halo that grows to the widget's edge and fades.
// Mouse input passes through it to the graph below. GUI thread only.

#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>

class Circlewidget : public QWidget
{
    Q_OBJECT

public:
    explicit Circlewidget(QWidget *parent = nullptr);

    void setAnimating(bool on);
    bool isAnimating() const { return m_timer.isActive(); }
    void setText(const QString &text);
    QString text() const { return m_text; }
    void setColor(const QColor &color);
    QColor color() const { return m_fill; }
    void setTextColor(const QColor &color);
    void setGEQMode(bool geq) { m_geq = geq; }
    // Hidden: geometry set to the null rectangle, the pulse stopped.
    void hideHandle();

    float radius() const { return m_radius; }
    int opacityStep() const { return m_opacityStep; }

signals:
    void clicked();

public slots:
    void nextAnimationFrame();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_radius = 5;
    int m_opacityStep = 7;
    QString m_text;
    bool m_geq = false;
    QColor m_fill{QStringLiteral("#22e5d2")};
    QColor m_textColor{QStringLiteral("#e4f3ff")};
    QTimer m_timer;
};
