#include "FocusMark.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QFocusEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QRectF>
#include <QStyle>

#include <utility>

const char kKeyboardFocusProperty[] = "keyboardFocus";

namespace {
constexpr qreal kInset = 3.5;      // centre of the ring's pixel line, 3 px inside
constexpr qreal kRadius = 2.0;

// Follows the last kind of input (keys or pointer) and the reason of every
// focus change.
class KeyboardFocusTracker : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            m_keyboard = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            // The pointer is in use again: no ring stays, wherever the click
            // lands (also on a control that takes no focus).
            m_keyboard = false;
            clearMarks();
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (watched->isWidgetType())
                focusChanged(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    void focusChanged(QWidget *w, const QFocusEvent *event)
    {
        const Qt::FocusReason reason = event->reason();
        // Back from a menu or another window: as it was.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return;
        bool keyboard = false;
        if (event->gotFocus()) {
            // Qt also uses the Tab reasons when it hands the focus on from a
            // control being hidden or disabled: keyboard focus only when a
            // key was the last input.
            keyboard = m_keyboard
                && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                    || reason == Qt::ShortcutFocusReason);
        }
        setMark(w, keyboard);
    }

    void setMark(QWidget *w, bool keyboard)
    {
        const QVariant old = w->property(kKeyboardFocusProperty);
        if (old.isValid() ? old.toBool() == keyboard : !keyboard)
            return;
        w->setProperty(kKeyboardFocusProperty, keyboard);
        if (keyboard)
            m_marked.append(w);
        else
            m_marked.removeAll(w);
        // Style sheets key the buttons' ring on the property, read when the
        // widget is polished.
        if (qobject_cast<QAbstractButton *>(w)) {
            w->style()->unpolish(w);
            w->style()->polish(w);
        }
        w->update();
    }

    // Also the marks kept by controls of other windows, which show them
    // again when their window comes back.
    void clearMarks()
    {
        const QList<QPointer<QWidget>> marked = std::exchange(m_marked, {});
        for (const QPointer<QWidget> &w : marked)
            if (w)
                setMark(w, false);
    }

    bool m_keyboard = false;
    QList<QPointer<QWidget>> m_marked;
};

QPointer<KeyboardFocusTracker> g_tracker;

} // namespace

void drawFocusMark(QPainter &painter, const QRect &face)
{
    if (face.width() <= 2 * kInset + 2 || face.height() <= 2 * kInset + 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0xff, 0xff, 0xff), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(face).adjusted(kInset, kInset, -kInset, -kInset), kRadius,
                            kRadius);
    painter.restore();
}

void trackKeyboardFocus()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (g_tracker || !app)
        return;
    g_tracker = new KeyboardFocusTracker(app);
    app->installEventFilter(g_tracker);
}

bool hasKeyboardFocus(const QWidget *w)
{
    return w && w->hasFocus() && w->property(kKeyboardFocusProperty).toBool();
}
