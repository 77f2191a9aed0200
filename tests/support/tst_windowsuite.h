#pragma once
// The base of the main window's suites: the set-up and clean-up every test
// of them shares, written once. A test opens a new main window on a fresh
// simulated processor and a model in its start state, with the steps it
// asks for (shown, the program's key and wheel routing, active, connected),
// and every message box that runs is recorded and answered by m_catcher.
// Closing deletes the window (which stops its link and closes the device)
// and leaves the model and the link's flags as the program has them before
// its first link.
//
// Use: derive the test class from WindowSuite, call openWindow(steps) from
// init() and closeWindow() from cleanup(); the window is m_w.

#include "tst_linkstate.h"
#include "tst_modelfixture.h"
#include "tst_tarnexsupport.h"

#include "TARNEX.h"

#include <QApplication>
#include <QObject>
#include <QTest>

class WindowSuite : public QObject
{
public:
    // What opening takes besides the fresh processor, the fresh model and
    // the new window (whose graph has had its first set-up, a moment after
    // construction, before a test selects anything on it).
    enum Step : unsigned {
        Built = 0,        // built only: not shown
        Shown = 1,        // shown and exposed
        Routed = 2,       // the application's event filter, as the program installs it
        Active = 4,       // the active window
        Connected = 8,    // connected to the processor, named "Rock", its data read
                          // (connectRock): the frame log cleared, the window active again
        ReadInactive = 16 // with Connected: the activation is left to the loading
                          // dialog of the read, as under an X server without a
                          // window manager
    };
    using Steps = unsigned;

protected:
    void openWindow(Steps steps = Shown)
    {
        freshSimulator();
        ModelFixture::reset(ModelFixture::ClearRequests);
        m_catcher.clear();
        m_catcher.answerByClick = false;
        m_catcher.answerWhen = nullptr;
        m_w = new TARNEX;
        if (steps & Routed)
            qApp->installEventFilter(m_w);
        if (steps & (Shown | Active | Connected)) {
            showWindow();
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(waitUntil([this] { return !m_w->isEqMapInitPending(); }));
        if (steps & Active) {
            QApplication::setActiveWindow(m_w);
            QVERIFY(QTest::qWaitForWindowActive(m_w));
        }
        if (steps & Connected)
            QVERIFY(connectRock(m_w, !(steps & ReadInactive)));
    }

    // Shows a window opened Built (after the test has added to it).
    void showWindow()
    {
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w));
    }

    // Safe when the test deleted the window itself.
    void closeWindow()
    {
        if (m_w)
            qApp->removeEventFilter(m_w);
        delete m_w;
        m_w = nullptr;
        ModelFixture::reset(ModelFixture::ClearRequests);
        LinkStateFixture::reset();
    }

    TARNEX *m_w = nullptr;
    MessageCatcher m_catcher;
};
