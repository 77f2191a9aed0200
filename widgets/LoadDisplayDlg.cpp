/*
 * Shows a frameless, translucent, stays-on-top shade over a given rectangle and passes range and
 * progress on to the progress ring. Each progress value shows the shade if hidden and restarts a 3
 * s timer that hides it when values stop coming. Reaching the maximum fades the window opacity to
 * 0 over 200 ms instead, then hides it.
 */
#include "LoadDisplayDlg.h"
#include "ui_LoadDisplayDlg.h"

#include "QCustomProgressbar.h"
#include "UiGlobals.h"

#include <QBackingStore>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

static const int kAutoHideMs = 3000;
static const int kFadeOutMs = 200;

LoadDisplayDlg::LoadDisplayDlg(QWidget *parent) : QDialog(parent), ui(new Ui::LoadDisplayDlg)
{
    ui->setupUi(this);
    setWindowTitle(tr("数据加载中"));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint);

    m_hideTimer = new QTimer(this);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);

    applyUiScale(this);
}

LoadDisplayDlg::~LoadDisplayDlg()
{
    delete ui;
}

QCustomProgressbar *LoadDisplayDlg::progressRing() const
{
    return ui->QLoading_widget;
}

void LoadDisplayDlg::setDisplayRect(const QRect &rect)
{
    m_displayRect = rect;
    setGeometry(rect);
}

void LoadDisplayDlg::setMaxRange(int maxPos)
{
    m_maximum = maxPos;
    ui->QLoading_widget->setMaxRange(maxPos);
}

void LoadDisplayDlg::setPersent(int mPos)
{
    if (isHidden()) {
        // A shade left at opacity 0 by the last fade-out would otherwise be
        // an invisible stays-on-top window taking the clicks.
        setWindowOpacity(1.0);
        show();
    }
    ui->QLoading_widget->setPersent(mPos);
    m_hideTimer->start(kAutoHideMs);

    // Only equality starts the fade: a value past the maximum leaves the hiding to the timer.
    if (mPos == m_maximum) {
        if (m_fade)
            m_fade->stop(); // deletes itself
        // A fresh fade replaces any running one, so a repeated maximum starts again from full
        // opacity.
        auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
        fade->setDuration(kFadeOutMs);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        connect(fade, &QPropertyAnimation::finished, this, &LoadDisplayDlg::HideWidget);
        m_fade = fade;
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        // The fade's finished signal hides the shade, so the timer is stopped.
        m_hideTimer->stop();
    }
}

void LoadDisplayDlg::HideWidget()
{
    hide();
}

void LoadDisplayDlg::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // A hidden shade keeps no window-sized buffer (a few MB) for the hours
    // until the next transfer; its next paint sizes the buffer again.
    if (QBackingStore *store = backingStore())
        store->resize(QSize(1, 1));
}

void LoadDisplayDlg::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(QStringLiteral("#000000")));
        painter.setPen(Qt::transparent);
        painter.setOpacity(0.6);
        // The shade is drawn from the widget's origin in the stored size; before setDisplayRect
        // the stored rectangle is empty and nothing is shaded.
        painter.drawRect(0, 0, m_displayRect.width(), m_displayRect.height());
    }
    QDialog::paintEvent(event);
}
