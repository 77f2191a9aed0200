// The message box: how each ending answers, titles and icons by kind, the
// buttons of each set, Return/Enter under an application key filter like the
// main window's, the run hook that tests answer boxes with, and dragging the
// frameless window.

#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

#include "records/DeviceData.h"
#include "UiGlobals.h"
#include "QMsgBox.h"
#include "tst_waits.h"
#include "tst_main.h"

namespace {

// Each value is one way a test ends the box, and perform turns it into a click or a key. AutoClose
// sends nothing, so the box has to end through the autoCloseMs timer given to showMessage.
enum Ending { ClickNext, ClickSkip, ClickCancel, ClickClose, KeyReturn, KeyEnter, KeyEscape, AutoClose };

// Swallows Return, Enter and Escape presses, as the main window's
// application-wide filter does with keys that nobody used.
class KeySwallower : public QObject
{
public:
    // Installed on qApp, this filter sees every key press before its target does. Returning true
    // drops the event, so the box never receives Return, Enter or Escape. Other keys and all other
    // event types pass through.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
                return true;
        }
        return false;
    }
};

// Looks up a child push button by object name. findChild returns null when no such child exists;
// buttonSets checks for that, but perform clicks the result without a check.
QPushButton *button(QWidget *box, const char *name)
{
    return box->findChild<QPushButton *>(QLatin1String(name));
}

// Runs `action` on the modal box once it is up and active. A box still open
// after the safety limit is closed so that a fault cannot hang the run.
void whenBoxIsUp(std::function<void(QMsgBox *)> action, bool *ran, int *msgResult)
{
    // The zero-delay timer fires only once the caller's event loop runs, which is after
    // showMessage has entered the box's modal loop. qWaitFor then spins events until a QMsgBox is
    // the active modal widget. ran and msgResult are captured as pointers, so the caller's locals
    // must outlive the box. They do, because the caller stays blocked in showMessage.
    QTimer::singleShot(0, [=]() {
        QMsgBox *box = nullptr;
        const auto up = [&box] {
            box = qobject_cast<QMsgBox *>(QApplication::activeModalWidget());
            return box != nullptr;
        };
        // If no box turns up within the limit, the lambda returns without setting ran, and the
        // caller's QVERIFY(ran) reports it.
        if (!QTest::qWaitFor(up, kWaitLimitMs))
            return;
        // Records the box's own msgResult when it finishes. This happens separately from the value
        // showMessage returns, and the rows compare the two.
        QObject::connect(box, &QDialog::finished, [=]() { *msgResult = box->msgResult(); });
        // This safety timer ends a forgotten box with done(-100). The box is the context object,
        // so the timer is dropped if the box is destroyed first.
        QTimer::singleShot(kWaitLimitMs, box, [box]() { box->done(-100); });
        // Key clicks only reach the box's shortcuts once it is the active window. A failed wait
        // only logs a warning, so the action still runs and the row's checks decide.
        box->activateWindow();
        if (!QTest::qWaitForWindowActive(box))
            qWarning("message box did not become active");
        *ran = true;
        // The action runs inside the box's modal loop. showMessage returns only after this click
        // or key ends the run, or after the box's auto-close or the safety timer does.
        action(box);
    });
}

// Each click targets a button by object name. KeyEnter carries KeypadModifier because that is how
// a keypad Enter arrives.
void perform(QMsgBox *box, int ending)
{
    switch (ending) {
    case ClickNext: QTest::mouseClick(button(box, "QB_next"), Qt::LeftButton); break;
    case ClickSkip: QTest::mouseClick(button(box, "QB_skip"), Qt::LeftButton); break;
    case ClickCancel: QTest::mouseClick(button(box, "QB_cancel"), Qt::LeftButton); break;
    case ClickClose: QTest::mouseClick(button(box, "QB_CloseDlg"), Qt::LeftButton); break;
    case KeyReturn: QTest::keyClick(box, Qt::Key_Return); break;
    case KeyEnter: QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier); break;
    case KeyEscape: QTest::keyClick(box, Qt::Key_Escape); break;
    case AutoClose: break; // wait for the box's own timer
    }
}

// An opaque pixmap of one colour. Each icon file is a single colour, so iconKinds can tell which
// file was loaded from one pixel.
QPixmap solid(const QColor &c, int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(c);
    return pm;
}

} // namespace

class tst_MsgBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void endings_data();
    void endings();
    void returnAndEnterPassTheKeyFilter_data();
    void returnAndEnterPassTheKeyFilter();
    void escapeIsSwallowedByTheKeyFilter();
    void runHookAnswersEachRun();
    void iconKinds_data();
    void iconKinds();
    void buttonSets_data();
    void buttonSets();
    void dragByTitleStrip();

private:
    QTemporaryDir m_dir;
};

void tst_MsgBox::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Icons of our own, one colour per kind, named without extension like the skin's.
    QDir(m_dir.path()).mkpath(QStringLiteral("MsgBox"));
    // Each of the six icon names gets its own colour. iconKinds_data maps every kind to the colour
    // it expects to read back.
    const QList<QPair<QString, QColor>> icons = {
        {"Warn_ico", Qt::red},          {"Info_ico", Qt::green},
        {"Error_ico", Qt::blue},        {"Upgrade_fail", Qt::cyan},
        {"Upgrade_success", Qt::magenta}, {"CloseUSB", Qt::yellow}};
    for (const auto &icon : icons)
        QVERIFY(solid(icon.second, 64, 64).save(m_dir.filePath("MsgBox/" + icon.first + ".png")));
    // Points the global theme root at the temporary directory, with a trailing '/', for every
    // later test in this run.
    g_ThemeRoot = m_dir.path() + QLatin1Char('/');
}

// The two result columns differ on purpose. For example, in the ok/cancel set, clicking QB_cancel
// records 2 in the box while showMessage answers 0.
void tst_MsgBox::endings_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("ending");
    QTest::addColumn<int>("autoCloseMs");
    QTest::addColumn<int>("answer");    // what showMessage returns
    QTest::addColumn<int>("msgResult"); // the box's own result

    QTest::newRow("ok: yes") << 0 << int(ClickNext) << 0 << 1 << 0;
    QTest::newRow("ok: return") << 0 << int(KeyReturn) << 0 << 1 << 0;
    QTest::newRow("ok: close button") << 0 << int(ClickClose) << 0 << 0 << 0;
    // With no input, the 150 ms auto-close ends the box, and both results stay 0.
    QTest::newRow("ok: auto-close") << 0 << int(AutoClose) << 150 << 0 << 0;
    QTest::newRow("ok: escape") << 0 << int(KeyEscape) << 0 << 0 << 0;
    QTest::newRow("ok/cancel: yes") << 1 << int(ClickNext) << 0 << 1 << 0;
    QTest::newRow("ok/cancel: cancel") << 1 << int(ClickCancel) << 0 << 0 << 2;
    QTest::newRow("ignore/cancel/ok: ignore") << 3 << int(ClickSkip) << 0 << 0 << 1;
    QTest::newRow("ignore/cancel/ok: yes") << 3 << int(ClickNext) << 0 << 1 << 0;
    QTest::newRow("yes/no: enter") << 4 << int(KeyEnter) << 0 << 1 << 0;
    QTest::newRow("yes/no: no") << 4 << int(ClickCancel) << 0 << 0 << 2;
    // In set 5 the answer follows the button: QB_skip answers 1 and QB_cancel answers 2. QB_next
    // gives 0 here, as do Return, the close button and the auto-close.
    QTest::newRow("clear/default/cancel: clear") << 5 << int(ClickSkip) << 0 << 1 << 1;
    QTest::newRow("clear/default/cancel: default") << 5 << int(ClickCancel) << 0 << 2 << 2;
    QTest::newRow("clear/default/cancel: cancel") << 5 << int(ClickNext) << 0 << 0 << 0;
    QTest::newRow("clear/default/cancel: return") << 5 << int(KeyReturn) << 0 << 0 << 0;
    QTest::newRow("clear/default/cancel: close button") << 5 << int(ClickClose) << 0 << 0 << 0;
    QTest::newRow("clear/default/cancel: auto-close") << 5 << int(AutoClose) << 150 << 0 << 0;
    QTest::newRow("exit: quit") << 6 << int(ClickSkip) << 0 << 0 << 1;
    QTest::newRow("exit: return") << 6 << int(KeyReturn) << 0 << 1 << 0;
}

// whenBoxIsUp must be scheduled before showMessage, because showMessage does not return until the
// box is closed.
void tst_MsgBox::endings()
{
    QFETCH(int, buttons);
    QFETCH(int, ending);
    QFETCH(int, autoCloseMs);
    QFETCH(int, answer);
    QFETCH(int, msgResult);

    bool ran = false;
    int result = -1;
    whenBoxIsUp([ending](QMsgBox *box) { perform(box, ending); }, &ran, &result);
    // The row's int is cast straight to MsgButtonSet. The 0 that follows is the auto-close time
    // used when the row has none.
    const int got = showMessage(QStringLiteral("Question?"), kMsgInfo, MsgButtonSet(buttons), autoCloseMs);
    QVERIFY(ran);
    QCOMPARE(got, answer);
    QCOMPARE(result, msgResult);
    // A box left open or stacked would still show up here as the active modal widget.
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_MsgBox::returnAndEnterPassTheKeyFilter_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("ending");
    QTest::addColumn<int>("autoCloseMs");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("msgResult");

    // The same keys as in endings, but with every Return, Enter and Escape press swallowed
    // application-wide. The rows expect the same answers as they would get without the filter.
    QTest::newRow("ok/cancel: return") << 1 << int(KeyReturn) << 0 << 1 << 0;
    QTest::newRow("ok/cancel: keypad enter") << 1 << int(KeyEnter) << 0 << 1 << 0;
    // In set 5, keypad Enter answers 0, matching Return in endings, where QB_next is the button
    // that gives 0.
    QTest::newRow("clear/default/cancel: enter") << 5 << int(KeyEnter) << 0 << 0 << 0;
    QTest::newRow("exit: return") << 6 << int(KeyReturn) << 0 << 1 << 0;
    // QB_next is hidden, so Enter does nothing and the box times out.
    QTest::newRow("exit: enter") << 6 << int(KeyEnter) << 200 << 0 << 0;
}

void tst_MsgBox::returnAndEnterPassTheKeyFilter()
{
    QFETCH(int, buttons);
    QFETCH(int, ending);
    QFETCH(int, autoCloseMs);
    QFETCH(int, answer);
    QFETCH(int, msgResult);

    // The filter is a local. It is removed right after showMessage returns, so later rows and
    // tests run unfiltered.
    KeySwallower filter;
    qApp->installEventFilter(&filter);
    bool ran = false;
    int result = -1;
    whenBoxIsUp([ending](QMsgBox *box) { perform(box, ending); }, &ran, &result);
    const int got = showMessage(QStringLiteral("Go on?"), kMsgWarning, MsgButtonSet(buttons), autoCloseMs);
    qApp->removeEventFilter(&filter);
    QVERIFY(ran);
    QCOMPARE(got, answer);
    QCOMPARE(result, msgResult);
}

// With the filter in place, Escape is swallowed and the box stays open. The cancel click then ends
// it, recording kMsgResultCancel while showMessage answers 0.
void tst_MsgBox::escapeIsSwallowedByTheKeyFilter()
{
    KeySwallower filter;
    qApp->installEventFilter(&filter);
    bool ran = false;
    bool stillOpen = false;
    int result = -1;
    whenBoxIsUp([&stillOpen](QMsgBox *box) {
        QTest::keyClick(box, Qt::Key_Escape);
        deliverPosted();
        stillOpen = box->isVisible();
        QTest::mouseClick(button(box, "QB_cancel"), Qt::LeftButton);
    }, &ran, &result);
    const int got = showMessage(QStringLiteral("Go on?"), kMsgWarning, kButtonsYesNo, 0);
    qApp->removeEventFilter(&filter);
    QVERIFY(ran);
    QVERIFY(stillOpen);
    QCOMPARE(got, 0);
    QCOMPARE(result, int(kMsgResultCancel));
}

// The run hook is handed each box once, as its run begins, and a click it
// makes from within that run answers the box as a user's click would.
void tst_MsgBox::runHookAnswersEachRun()
{
    QStringList seen;
    // The hook records each box's text and queues a click on QB_cancel. The zero-delay timer makes
    // the click land after the hook returns, inside the running box. Because the box is the
    // timer's context, the click is dropped if the box is already gone.
    QMsgBox::setRunHook([&seen](QMsgBox *box) {
        seen << box->text();
        QTimer::singleShot(0, box,
                           [box] { QTest::mouseClick(button(box, "QB_cancel"), Qt::LeftButton); });
    });
    // A box the hook missed is closed at the safety limit instead of hanging the run.
    QTimer guard;
    // This timer repeats rather than firing once, so it keeps closing whichever box the hook
    // missed, one limit period at a time, for both runs.
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    guard.start(kWaitLimitMs);
    const int first = showMessage(QStringLiteral("one"), kMsgInfo, kButtonsOkCancel, 0);
    const int second = showMessage(QStringLiteral("two"), kMsgInfo, kButtonsClearDefaultCancel, 0);
    // Cleared before any comparison, so a failed check cannot leave the hook answering boxes in
    // later tests.
    QMsgBox::setRunHook(nullptr);
    QCOMPARE(seen, QStringList({"one", "two"}));
    QCOMPARE(first, 0);
    QCOMPARE(second, int(kMsgResultCancel));
}

void tst_MsgBox::iconKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QColor>("icon");

    // Kinds 0, 7 and -3 all expect the warning title and the red icon, so kinds outside 1 to 6
    // fall back to the warning look.
    QTest::newRow("0 = warning") << 0 << QString("警告") << QColor(Qt::red);
    QTest::newRow("warning") << 1 << QString("警告") << QColor(Qt::red);
    QTest::newRow("info") << 2 << QString("提示") << QColor(Qt::green);
    QTest::newRow("error") << 3 << QString("错误") << QColor(Qt::blue);
    QTest::newRow("upgrade failed") << 4 << QString("固件更新失败") << QColor(Qt::cyan);
    QTest::newRow("upgrade succeeded") << 5 << QString("固件更新成功") << QColor(Qt::magenta);
    QTest::newRow("usb disconnected") << 6 << QString("USB连接已断开") << QColor(Qt::yellow);
    QTest::newRow("7 = warning") << 7 << QString("警告") << QColor(Qt::red);
    QTest::newRow("-3 = warning") << -3 << QString("警告") << QColor(Qt::red);
}

void tst_MsgBox::iconKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QColor, icon);

    // Built and never shown: the title, title label, icon and content label are all checked
    // straight after the constructor.
    QMsgBox box(nullptr, QStringLiteral("text"), MsgIconKind(kind), kButtonsOk, 0);
    QCOMPARE(box.windowTitle(), title);
    auto *titleLabel = box.findChild<QLabel *>(QStringLiteral("QWidget_Title_Label"));
    QVERIFY(titleLabel);
    QCOMPARE(titleLabel->text(), title);
    auto *iconLabel = box.findChild<QLabel *>(QStringLiteral("QMsg_ICON"));
    QVERIFY(iconLabel);
    // Qt::ReturnByValue selects the QLabel::pixmap overload that returns a copy instead of a
    // pointer.
    const QImage image = iconLabel->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(image.size(), QSize(64, 64));
    // The centre pixel is enough to identify the icon, because each file was filled with one
    // colour.
    QCOMPARE(QColor(image.pixel(32, 32)), icon);
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("QMSG_content"))->text(), QStringLiteral("text"));
}

void tst_MsgBox::buttonSets_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QStringList>("texts"); // skip, cancel, next; "-" = hidden

    QTest::newRow("ok") << 0 << QStringList{"-", "-", "确定"};
    QTest::newRow("ok/cancel") << 1 << QStringList{"-", "取消", "确定"};
    // Set 2 and the out-of-range sets 7 and -1 expect all three buttons shown with empty text.
    QTest::newRow("form") << 2 << QStringList{"", "", ""};
    QTest::newRow("ignore/cancel/ok") << 3 << QStringList{"忽略", "取消", "确定"};
    QTest::newRow("yes/no") << 4 << QStringList{"-", "否", "是"};
    QTest::newRow("clear/default/cancel") << 5 << QStringList{"清空", "默认", "取消"};
    QTest::newRow("exit") << 6 << QStringList{"退出", "-", "-"};
    QTest::newRow("7 = form") << 7 << QStringList{"", "", ""};
    QTest::newRow("-1 = form") << -1 << QStringList{"", "", ""};
}

void tst_MsgBox::buttonSets()
{
    QFETCH(int, set);
    QFETCH(QStringList, texts);

    QMsgBox box(nullptr, QStringLiteral("text"), kMsgInfo, MsgButtonSet(set), 0);
    // The names are in the same order as the columns of texts: skip, cancel, next.
    const char *names[] = {"QB_skip", "QB_cancel", "QB_next"};
    for (int i = 0; i < 3; ++i) {
        QPushButton *b = button(&box, names[i]);
        QVERIFY(b);
        if (texts.at(i) == QLatin1String("-")) {
            QVERIFY2(b->isHidden(), names[i]);
        } else {
            QVERIFY2(!b->isHidden(), names[i]);
            QCOMPARE(b->text(), texts.at(i));
        }
    }
}

void tst_MsgBox::dragByTitleStrip()
{
    QMsgBox box(nullptr, QStringLiteral("text"), kMsgInfo, kButtonsOk, 0);
    box.move(100, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint start = box.pos();

    // Through the window, so that a move carries the held button.
    QWindow *win = box.windowHandle();
    QVERIFY(win);

    // A left press in the top 25 pixels drags the window along.
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    QTest::mouseMove(win, QPoint(180, 30));
    // The box moves by exactly the mouse delta from (150, 10) to (180, 30), so it should end up 30
    // right and 20 down. QTRY waits because the window may report the new position late.
    QTRY_COMPARE(box.pos(), start + QPoint(30, 20));
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, QPoint(180, 30));

    // After the release, moves no longer drag.
    QPoint moved = box.pos();
    QTest::mouseMove(win, QPoint(100, 10));
    deliverPosted();            // the window system's report of any move
    QCOMPARE(box.pos(), moved);

    // Below the strip, or with the right button, nothing moves.
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, QPoint(150, 25));
    QTest::mouseMove(win, QPoint(190, 60));
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, QPoint(190, 60));
    // A right press inside the strip must not start a drag either.
    QTest::mousePress(win, Qt::RightButton, Qt::NoModifier, QPoint(150, 10));
    QTest::mouseMove(win, QPoint(190, 60));
    QTest::mouseRelease(win, Qt::RightButton, Qt::NoModifier, QPoint(190, 60));
    deliverPosted();
    QCOMPARE(box.pos(), moved);
}

VX_TEST_MAIN(tst_MsgBox, testmain::widgets())
#include "tst_msgbox.moc"
