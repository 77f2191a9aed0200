#include "CustomButton.h"

#include <QApplication>
#include <QMouseEvent>

namespace {
constexpr int kFirstClickMs = 100;
constexpr int kRepeatMs = 200;
}

CustomButton::CustomButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(&m_firstClickTimer, &QTimer::timeout, this, &CustomButton::slotTimerTimeOut);
    connect(&m_repeatTimer, &QTimer::timeout, this, &CustomButton::SLOT_PressTimeOut);
}

void CustomButton::slotTimerTimeOut()
{
    m_firstClickTimer.stop();
    if (!isVisible() || !isEnabled())
        return;
    emit mouseClicked();
}

void CustomButton::SLOT_PressTimeOut()
{
    // The release may never reach us: a window that opened meanwhile (a
    // message box) takes it, or the button was hidden or disabled. Stop as
    // soon as the button is no longer held.
    if (!canRepeat()) {
        m_repeatTimer.stop();
        return;
    }
    emit mouseClicked();
}

bool CustomButton::canRepeat() const
{
    if (!isVisible() || !isEnabled())
        return false;
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return false;
    // A modal window other than our own blocks us: it gets the release.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != window())
        return false;
    return true;
}

void CustomButton::stopAll()
{
    m_firstClickTimer.stop();
    m_repeatTimer.stop();
}

void CustomButton::mousePressEvent(QMouseEvent *event)
{
    // The standard press handling does not run: no pressed look, no clicked().
    if (event->button() == Qt::LeftButton) {
        m_firstClickTimer.start(kFirstClickMs);
        m_repeatTimer.start(kRepeatMs);
    }
}

void CustomButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(event->globalPos());
    m_repeatTimer.stop();
}

void CustomButton::hideEvent(QHideEvent *event)
{
    stopAll();
    QPushButton::hideEvent(event);
}

void CustomButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        stopAll();
    QPushButton::changeEvent(event);
}
