/*
 * Builds a centred label over a grey shade drawn as a polygon that covers the whole widget except
 * a rectangle in its bottom-left corner, and puts the label text in the current language.
 */
#include "NoPowerFrom.h"

#include "UiGlobals.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

NoPowerFrom::NoPowerFrom(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NoPowerFrom"));
    resize(1057, 559);
    setWindowTitle(QStringLiteral("Form"));

    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // Expanding spacers above, below and on both sides of the middle cell keep the label centred.
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    labelPwtext = new QLabel(this);
    labelPwtext->setObjectName(QStringLiteral("labelPwtext"));
    labelPwtext->setAlignment(Qt::AlignCenter);
    verticalLayout->addWidget(labelPwtext);
    gridLayout->addLayout(verticalLayout, 1, 1);
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);

    retranslate();
}

void NoPowerFrom::retranslate()
{
    labelPwtext->setText(tr("数据已加密"));
}

void NoPowerFrom::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (m_Polygon.isEmpty()) {
        // Fixed at the first paint: the main window sizes the overlay
        // before it shows it.
        const int w = width();
        const int h = height();
        const int a = int(180 * g_UiScale);
        const int b = int(468 * g_UiScale);
        // At a scale of 1, a is 180 and b is 468, so on a 1057 by 559 widget the open corner is
        // 180 wide and 91 high. A later resize keeps this first polygon.
        m_Polygon << QPoint(0, 0) << QPoint(w, 0) << QPoint(w, h) << QPoint(a, h) << QPoint(a, b)
                  << QPoint(0, b);
    }
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#494848")));
    // Drawn at 70% opacity, so the panes beneath still show through.
    painter.setOpacity(0.7);
    painter.drawPolygon(m_Polygon, Qt::OddEvenFill);
}
