#pragma once
// The round progress indicator of the loading dialog, drawn from two skin
// images: the empty ring and, as a texture, the filled sector.

#include <QPixmap>
#include <QString>
#include <QWidget>

class QCustomProgressbar : public QWidget
{
    Q_OBJECT

public:
    explicit QCustomProgressbar(QWidget *parent = nullptr);

    void setPersent(int value);
    void setMaxRange(int maximum);

    int value() const { return m_value; }
    int maximum() const { return m_maximum; }
    // The sector in degrees that the current value fills (0..360).
    int sectorAngle() const;

public slots:
    void ResetPersent();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QPixmap &ringImage(QPixmap &cache, QString &cachedPath, const QString &name);

    int m_value = 0;
    int m_maximum = 100;
    int m_angle = 0;
    QPixmap m_back;
    QPixmap m_front;
    QString m_backPath;
    QString m_frontPath;
};
