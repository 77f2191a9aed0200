#pragma once
// Moves a frameless window by a left-button drag that starts in its top band.
//
// Installed as an event filter on the window itself: a left press within the
// top `bandHeight` pixels starts the drag, moves follow the mouse while a
// button is held, the release ends it. Presses below the band and all other
// events pass on untouched. The filter is a child of the window.

#include <QObject>
#include <QPoint>

class QWidget;

class TopBandDrag : public QObject
{
    Q_OBJECT
public:
    static TopBandDrag *install(QWidget *window, int bandHeight);

    int bandHeight() const { return m_band; }
    void setBandHeight(int band) { m_band = band; }
    bool isDragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TopBandDrag(QWidget *window, int bandHeight);

    QWidget *m_window;
    int m_band;
    bool m_dragging = false;
    QPoint m_offset;
};
