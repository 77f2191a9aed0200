#pragma once
// A top-level widget whose window is not exposed yet paints when the window
// system exposes it, not before. Qt paints a window on its update requests
// once the window is marked as mapped, which a window may do itself as it is
// shown, before the window system has shown it; whatever changes between
// that paint and the expose (the focus the activation gives, for one) is
// then painted a second time. Held back, the requests' work is done by the
// expose, in one paint; one request is sent again after it, so that the
// window's repaint cycle goes on as before.

#include <QObject>
#include <QPointer>
#include <QWindow>

class QWidget;

class PaintOnExpose : public QObject
{
public:
    // Watches `window`, a top-level widget, and lives as its child.
    explicit PaintOnExpose(QWidget *window);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QPointer<QWindow> m_held; // the window whose expose ends the hold
};
