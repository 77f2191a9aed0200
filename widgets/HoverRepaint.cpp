/*
 * Repaints hover-styled widgets on each Leave, through one application-wide event filter that
 * never consumes an event.
 */
#include "HoverRepaint.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

class HoverRepaint : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt's own hover repaint, where it sends one, merges with this.
        if (event->type() == QEvent::Leave && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->testAttribute(Qt::WA_Hover))
                w->update();
        }
        return false;
    }
};

// A QPointer, so the guard in trackHoverRepaint sees null once the application object has deleted
// its child filter.
QPointer<HoverRepaint> g_hoverRepaint;

} // namespace

void trackHoverRepaint()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (g_hoverRepaint || !app)
        return;
    g_hoverRepaint = new HoverRepaint(app);
    app->installEventFilter(g_hoverRepaint);
}
