// The hover look of the main window's buttons after mouse-only actions that
// run a menu or a dialog, with clicks delivered to the windows as the window
// system does: a button the pointer has left is drawn as it is (not lit),
// also while a dialog or box over the window is still up.
#include "tst_windowsuite.h"
#include "tst_tarnexsupport.h"

#include "EncryPwd_Dlg.h"
#include "OptionsMenuBtn.h"
#include "PresetFileBtn.h"
#include "UpgradeDlg.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <functional>

namespace {

// The pointer as the X server moves it: entering a window it is told so
// (and the window it left is told that), then it moves and clicks there. A
// window that closes under the pointer hands it to the window below, which
// is told that it was entered.
class Pointer
{
public:
    void moveTo(QWindow *window, const QPoint &pos)
    {
        if (window != m_in) {
            if (m_in && m_in->isVisible())
                QWindowSystemInterface::handleLeaveEvent<
                    QWindowSystemInterface::SynchronousDelivery>(m_in);
            m_in = window;
            QWindowSystemInterface::handleEnterEvent<QWindowSystemInterface::SynchronousDelivery>(
                window, QPointF(pos), QPointF(window->mapToGlobal(pos)));
        }
        m_global = window->mapToGlobal(pos);
        QTest::mouseMove(window, pos);
    }
    void clickAt(QWindow *window, const QPoint &pos)
    {
        moveTo(window, pos);
        QTest::mouseClick(window, Qt::LeftButton, {}, pos);
    }
    void click(QWidget *w)
    {
        QVERIFY(w && w->window()->windowHandle());
        clickAt(w->window()->windowHandle(), w->mapTo(w->window(), w->rect().center()));
    }
    void clickEntry(QMenu *menu, QAction *entry)
    {
        QVERIFY(menu && entry && menu->windowHandle());
        clickAt(menu->windowHandle(), menu->actionGeometry(entry).center());
    }
    QPoint position() const { return m_global; }
    // The window the pointer was in has closed: the one below it now has it.
    void windowClosed()
    {
        if (m_in && m_in->isVisible())
            return;
        QWidget *below = QApplication::topLevelAt(m_global);
        m_in = nullptr;
        if (below && below->windowHandle())
            moveTo(below->windowHandle(), below->mapFromGlobal(m_global));
    }

private:
    QPointer<QWindow> m_in;
    QPoint m_global;
};

template <typename Dialog>
Dialog *shownDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<Dialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// The button as its window shows it now (what was painted last, not what
// a new paint would draw).
QImage shownFace(QWidget *w)
{
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    return w->screen()
        ->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height())
        .toImage();
}

// The button is not under the pointer and its window shows it so.
bool shownAsLeft(QPushButton *button, const QImage &normal)
{
    return !button->underMouse() && shownFace(button) == normal;
}

} // namespace

class TestTarnexHover : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void leftButtonIsNotLit_data();
    void leftButtonIsNotLit();

private:
    QPushButton *button(const QString &name) const { return m_w->findChild<QPushButton *>(name); }
    // Opens the button's menu by a click and clicks the entry.
    void chooseFromMenu(QPushButton *menuButton, QAction *entry)
    {
        withMenu([this, menuButton] { m_pointer.click(menuButton); },
                 [this, entry](QMenu *menu) { m_pointer.clickEntry(menu, entry); });
    }
    // Runs act once a dialog of the class shows, the pointer handed on from
    // the menu that closed before it.
    template <typename Dialog>
    void whenDialogShows(const std::function<void(Dialog *)> &act)
    {
        whenTrue([] { return shownDialog<Dialog>() != nullptr; }, [this, act] {
            m_pointer.windowClosed();
            act(shownDialog<Dialog>());
        });
    }

    Pointer m_pointer;
};

void TestTarnexHover::init()
{
    // As under a bare X server: the loading dialog of the read took the
    // activation, and no window manager gives it back to the main window
    // (a click on the window then gives no focus, whose repaint would hide
    // a lost one).
    openWindow(Routed | Connected | ReadInactive);
    m_pointer = Pointer();
}

void TestTarnexHover::cleanup()
{
    closeWindow();
}

void TestTarnexHover::leftButtonIsNotLit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("action");
    QTest::newRow("file menu, whole-machine save, file dialog cancelled")
        << "QB_File_Menu" << "save all cancelled";
    QTest::newRow("lock dialog answered by a click") << "QBtn_Encry" << "lock dialog";
    QTest::newRow("option menu, firmware update, box up") << "QB_Option_Menu" << "upgrade box";
}

void TestTarnexHover::leftButtonIsNotLit()
{
    QFETCH(QString, name);
    QFETCH(QString, action);
    QPushButton *b = button(name);
    QVERIFY(b);
    // Its face with the pointer elsewhere, before anything happened.
    QVERIFY(!b->underMouse());
    const QImage normal = shownFace(b);
    QVERIFY(!normal.isNull());

    if (action == QLatin1String("save all cancelled")) {
        auto *file = qobject_cast<PresetFileBtn *>(b);
        QVERIFY(file && file->wholeSaveAction()->isEnabled());
        bool cancelled = false;
        whenDialogShows<QFileDialog>([this, &cancelled](QFileDialog *dlg) {
            auto *buttons = dlg->findChild<QDialogButtonBox *>();
            QVERIFY(buttons && buttons->button(QDialogButtonBox::Cancel));
            m_pointer.click(buttons->button(QDialogButtonBox::Cancel));
            cancelled = true;
        });
        chooseFromMenu(file, file->wholeSaveAction());
        QVERIFY(cancelled);
        QVERIFY(waitUntil([] { return !shownDialog<QFileDialog>(); }));
    } else if (action == QLatin1String("lock dialog")) {
        whenDialogShows<EncryPwd_Dlg>([this](EncryPwd_Dlg *dlg) {
            m_pointer.click(dlg->findChild<QPushButton *>(QStringLiteral("QB_skip")));
        });
        m_pointer.click(b);
        QVERIFY(waitUntil([] { return !shownDialog<EncryPwd_Dlg>(); }));
    } else {
        // The upgrade without a file: the dialog's box says so. The button
        // is looked at while the box is up.
        bool leftWhileUp = false;
        m_catcher.answerWhen = [&] { return leftWhileUp = shownAsLeft(b, normal); };
        whenDialogShows<UpgradeDlg>([this](UpgradeDlg *dlg) {
            m_pointer.click(dlg->findChild<QPushButton *>(QStringLiteral("QButton_Upgrade")));
            dlg->close();
        });
        auto *option = qobject_cast<OptionsMenuBtn *>(b);
        QVERIFY(option);
        chooseFromMenu(option, option->menu()->actions().value(1));
        QVERIFY(m_catcher.waitFor(1));
        QVERIFY(waitUntil([] { return !shownDialog<UpgradeDlg>(); }));
        m_catcher.answerWhen = nullptr;
        QVERIFY(leftWhileUp);
    }
    // The dialog closed under the pointer, away from the button: the main
    // window has the pointer again.
    m_pointer.windowClosed();
    QVERIFY(!b->rect().contains(b->mapFromGlobal(m_pointer.position())));
    QTRY_VERIFY(shownAsLeft(b, normal));
}

VX_TEST_MAIN(TestTarnexHover, programStart())
#include "tst_tarnexhover.moc"
