/*
 * Paints a round progress indicator: a background ring image, a pie sector textured with the front
 * image, and a centred caption. The sector's angle is value / maximum of 360°. setPersent stores
 * the value and schedules a delayed reset when the maximum is reached, and ringImage loads both
 * images from g_ThemeRoot.
 */
#include "QCustomProgressbar.h"

#include "records/DeviceData.h"
#include "UiGlobals.h"

#include <QPainter>
#include <QTimer>

QCustomProgressbar::QCustomProgressbar(QWidget *parent) : QWidget(parent)
{
}

void QCustomProgressbar::setPersent(int value)
{
    m_value = value;
    // Only a value exactly equal to the maximum schedules the reset, which clears the ring 50 ms
    // later. The timer is dropped if the widget is destroyed first.
    if (m_value == m_maximum)
        QTimer::singleShot(50, this, &QCustomProgressbar::ResetPersent);
    update();
}

void QCustomProgressbar::setMaxRange(int maximum)
{
    m_maximum = maximum;
    update();
}

void QCustomProgressbar::ResetPersent()
{
    m_value = 0;
    update();
}

int QCustomProgressbar::sectorAngle() const
{
    if (m_maximum < 1)
        return 0;
    // 64-bit so that a large frame count cannot overflow; a value beyond the
    // maximum draws the full ring, a negative one none.
    const qint64 angle = qint64(m_value) * 360 / m_maximum;
    return int(qBound<qint64>(0, angle, 360));
}

// Loads the image on first use, and again only when g_ThemeRoot + name differs from the path
// cached with it. A failed load stays cached as a null pixmap.
const QPixmap &QCustomProgressbar::ringImage(QPixmap &cache, QString &cachedPath, const QString &name)
{
    const QString path = g_ThemeRoot + name;
    if (path != cachedPath) {
        cache = QPixmap(path);
        cachedPath = path;
    }
    return cache;
}

void QCustomProgressbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_angle = sectorAngle();

    const int side = qMin(width(), height());
    const QRectF outer(0, 0, side, side);
    // Insets the caption 20 px from each side of the ring's square.
    const QRectF inner(20, 20, side - 40, side - 40);

    painter.setPen(Qt::NoPen);
    const QPixmap &back = ringImage(m_back, m_backPath, QStringLiteral("Processbar/progress_back.png"));
    if (!back.isNull())
        painter.drawPixmap(outer, back, QRectF(back.rect()));

    const QPixmap &front = ringImage(m_front, m_frontPath, QStringLiteral("Processbar/progress_front.png"));
    if (!front.isNull() && m_angle > 0) {
        // The texture is laid from the widget's origin, like the outer square.
        const QPixmap texture = front.size() == QSize(side, side)
                ? front
                : front.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.setBrush(QBrush(texture));
        // Qt angles are sixteenths of a degree counted anticlockwise from three o'clock. The
        // sector therefore ends at twelve o'clock and grows clockwise, so 90° covers the top-right
        // quarter.
        painter.drawPie(outer, (90 - m_angle) * 16, m_angle * 16);
    }

    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setFamilies({font.family()});      // not the application's family list
    font.setPointSize(11);
    painter.setFont(font);
    painter.setPen(QColor(QStringLiteral("#DDDDDD")));
    painter.drawText(inner, Qt::AlignCenter, tr("数据处理中"));
}
