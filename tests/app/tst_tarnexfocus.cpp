// The focus ring on the main window, with real keys and clicks: it shows
// where the keyboard moved the focus (Tab, Backtab, the page's key walk)
// and nowhere else; in particular not on the control the focus falls to
// after a click on a select button, a message-box answer or a menu.
#include "tst_windowsuite.h"
#include "tst_tarnexsupport.h"

#include "CH_OutRoute.h"
#include "FocusMark.h"
#include "NumSpin.h"
#include "OutEQControls.h"
#include "TARNEX.h"
#include "myPushButton.h"

#include <QAbstractButton>
#include <QPushButton>
#include <functional>

namespace {

// Runs act on the first visible window that find returns, as soon as it shows.
class WhenShown : public QObject
{
public:
    WhenShown(std::function<QWidget *()> find, std::function<void(QWidget *)> act)
        : m_find(std::move(find)), m_act(std::move(act))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *w = m_find();
            if (!w || !w->isVisible())
                return;
            m_timer.stop();
            m_act(w);
            m_done = true;
        });
        m_timer.start(10);
    }
    bool done() const { return m_done; }

private:
    std::function<QWidget *()> m_find;
    std::function<void(QWidget *)> m_act;
    QTimer m_timer;
    bool m_done = false;
};

QWidget *shownMessageBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMsgBox *>(w); box && box->isVisible())
            return box;
    return nullptr;
}

void clickAt(QWidget *w)
{
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {},
                      w->mapTo(w->window(), w->rect().center()));
}

} // namespace

class TestTarnexFocus : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keyboardShowsTheRing();
    void nothingElseShowsIt_data();
    void nothingElseShowsIt();

private:
    void press(int key) { QTest::keyClick(m_w->windowHandle(), Qt::Key(key)); }
    // Tab until w has the focus (the walk passes every control once), at
    // least once.
    void tabTo(QWidget *w)
    {
        int i = 0;
        do
            press(Qt::Key_Tab);
        while (++i < 400 && !w->hasFocus());
        QVERIFY(w->hasFocus());
        QVERIFY(hasKeyboardFocus(w));
    }
    QPushButton *button(const char *name) const
    {
        return m_w->findChild<QPushButton *>(QLatin1String(name));
    }
    // The window active again, as the window system makes it when a box or
    // menu over it closed.
    void reactivate()
    {
        QApplication::setActiveWindow(m_w);
        QVERIFY(QTest::qWaitForWindowActive(m_w));
    }
    // The focused control's face differs from its face without the focus.
    static bool showsRing(QWidget *w)
    {
        const QImage focused = w->grab().toImage();
        w->clearFocus();
        return w->grab().toImage() != focused;
    }
};

void TestTarnexFocus::init()
{
    openWindow(Routed | Active);
    // The tests answer the boxes themselves, as a user does.
    m_catcher.answerWhen = [] { return false; };
    m_w->selectOutput(0);
}

void TestTarnexFocus::cleanup()
{
    closeWindow();
}

void TestTarnexFocus::keyboardShowsTheRing()
{
    QPushButton *delay = button("QBtn_Delay");
    QPushButton *file = button("QB_File_Menu");
    QPushButton *option = button("QB_Option_Menu");
    QVERIFY(delay && file && option);
    // The window's first focus, given by its activation: no ring.
    QTRY_VERIFY(delay->hasFocus());
    QVERIFY(!showsRing(delay));

    // Tab walks to the button and shows the ring; Backtab moves it back.
    NumSpin *field = m_w->eqColumn(0)->gainSpin();
    clickAt(field);
    QTRY_VERIFY(field->hasFocus());
    tabTo(delay);
    press(Qt::Key_Tab);
    QVERIFY(file->hasFocus());
    QVERIFY(!hasKeyboardFocus(delay));
    press(Qt::Key_Backtab);
    QVERIFY(delay->hasFocus());
    QVERIFY(showsRing(delay));

    // A menu opened and closed by keys: the ring is back on its button.
    tabTo(option);
    WhenShown close(QApplication::activePopupWidget,
                    [](QWidget *menu) { QTest::keyClick(menu, Qt::Key_Escape); });
    press(Qt::Key_Space);
    QTRY_VERIFY(close.done());
    QTRY_VERIFY(!QApplication::activePopupWidget());
    reactivate();
    QTRY_VERIFY(option->hasFocus());
    QVERIFY(showsRing(option));

    // The page's key walk moves the focus as the keyboard does.
    clickAt(field);
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(!hasKeyboardFocus(field));
    press(Qt::Key_Right);
    NumSpin *next = m_w->eqColumn(1)->gainSpin();
    QVERIFY(next->hasFocus());
    QVERIFY(hasKeyboardFocus(next));
}

void TestTarnexFocus::nothingElseShowsIt_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("a click on a select button") << "select";
    QTest::newRow("a select button hiding the focused field") << "select hides";
    QTest::newRow("a message box answered by a click") << "box click";
    QTest::newRow("a message box answered by a key") << "box key";
    QTest::newRow("a menu opened by a click, closed by Escape") << "menu";
}

void TestTarnexFocus::nothingElseShowsIt()
{
    QFETCH(QString, action);
    // Each starts from a ring the keyboard put on a button.
    tabTo(button("QBtn_Delay"));
    if (action == QLatin1String("select")) {
        clickAt(m_w->strip(4)->selectButton());
        QTRY_COMPARE(g_CurOutput, 4);
    } else if (action == QLatin1String("select hides")) {
        // The focused field's column goes with the switch to output 5.
        NumSpin *field = m_w->eqColumn(9)->gainSpin();
        clickAt(field);
        QTRY_VERIFY(field->hasFocus());
        clickAt(m_w->strip(4)->selectButton());
        QTRY_VERIFY(!field->isVisible());
    } else if (action.startsWith(QLatin1String("box"))) {
        const bool byKey = action.endsWith(QLatin1String("key"));
        WhenShown answer(shownMessageBox, [byKey](QWidget *box) {
            // Return answers as the right-hand button, once the box is the
            // active window.
            if (byKey) {
                QApplication::setActiveWindow(box);
                QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            } else {
                clickAt(box->findChild<QPushButton *>(QStringLiteral("QB_cancel")));
            }
        });
        clickAt(m_w->findChild<myPushButton *>(QStringLiteral("QBtn_EQ_Reset")));
        QTRY_VERIFY(answer.done());
        QTRY_VERIFY(!shownMessageBox());
        reactivate();
    } else {
        QPushButton *option = button("QB_Option_Menu");
        WhenShown close(QApplication::activePopupWidget,
                        [](QWidget *menu) { QTest::keyClick(menu, Qt::Key_Escape); });
        clickAt(option);
        QTRY_VERIFY(close.done());
        QTRY_VERIFY(!QApplication::activePopupWidget());
        reactivate();
        QTRY_VERIFY(option->hasFocus());
    }
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QVERIFY2(qobject_cast<QAbstractButton *>(focused), focused->metaObject()->className());
    QVERIFY(!hasKeyboardFocus(focused));
    QVERIFY2(!showsRing(focused), qPrintable(focused->objectName()));
}

VX_TEST_MAIN(TestTarnexFocus, programStart())
#include "tst_tarnexfocus.moc"
