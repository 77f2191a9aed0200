#pragma once
// The base of the suites of one pane (or of a few editor widgets) on a host
// window of its own: the host made and deleted once for all of them. A test
// arranges the model, then opens the pane (or the bare host, and places its
// widgets on it); the clean-up deletes the host with everything on it and
// leaves the data unlocked. The suite's init() puts the model in the state
// its tests start from.
//
// Use: derive the test class from PaneSuite<ThePane> (PaneSuite<> for a
// bare host), call openPane(...) or openHost(...) in a test or a helper and
// closeHost() from cleanup(); the host is m_window, the pane m_pane.

#include "tst_panesupport.h"

#include "records/DeviceData.h"

#include <QObject>
#include <QRect>
#include <QSize>
#include <QTest>
#include <QWidget>

template <typename PaneT = QWidget>
class PaneSuite : public QObject
{
protected:
    // A new host window of that size, not shown yet.
    QWidget *openHost(const QSize &size)
    {
        delete m_window;
        m_pane = nullptr;
        m_window = new QWidget;
        m_window->resize(size);
        return m_window;
    }

    // Shows the host; active: as the active window, as a click on it makes it.
    void showHost(bool active = false)
    {
        if (active) {
            panetest::showActive(m_window);
            return;
        }
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    // The pane on a new host window of that size, at geometry, filled from
    // the model, shown as the active window.
    PaneT *openPane(const QSize &window, const QRect &geometry)
    {
        openHost(window);
        m_pane = new PaneT(m_window);
        m_pane->setGeometry(geometry);
        m_pane->refreshPane(false);
        showHost(true);
        return m_pane;
    }

    void closeHost()
    {
        delete m_window;
        m_window = nullptr;
        m_pane = nullptr;
        g_Locked = false;
    }

    QWidget *m_window = nullptr;
    PaneT *m_pane = nullptr;
};
