// Auto-repeat button: first click after 100 ms, then every 200 ms while held;
// the repeat stops on release, hide, disable, or when the release went
// elsewhere. Timings are checked with generous margins.

#include "CustomButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "tst_main.h"

class TestCustomButton : public QObject
{
    Q_OBJECT

private slots:
    void quickClickEmitsOnceAfter100ms();
    void holdRepeatsEvery200ms();
    void rightClick();
    void stopsWhen_data();
    void stopsWhen();

private:
    struct Window {
        QWidget w;
        CustomButton *button;
        QList<qint64> times;
        QElapsedTimer clock;
        Window()
        {
            button = new CustomButton(&w);
            button->setGeometry(10, 10, 40, 20);
            w.resize(100, 60);
            w.show();
            QApplication::setActiveWindow(&w);
            QObject::connect(button, &CustomButton::mouseClicked, &w, [this] { times << clock.elapsed(); });
        }
        QPoint centre() const { return button->geometry().center(); }
        void press(Qt::MouseButton b = Qt::LeftButton)
        {
            clock.start();
            QTest::mousePress(w.windowHandle(), b, {}, centre());
        }
        void release(Qt::MouseButton b = Qt::LeftButton)
        {
            QTest::mouseRelease(w.windowHandle(), b, {}, centre());
        }
    };
};

void TestCustomButton::quickClickEmitsOnceAfter100ms()
{
    Window win;
    QVERIFY(QTest::qWaitForWindowActive(&win.w));
    QSignalSpy clicked(win.button, &QPushButton::clicked);
    win.press();
    win.release();
    QVERIFY(win.times.isEmpty());
    QTRY_COMPARE(win.times.size(), 1);
    // Nothing more comes: the first step fires once, the repeat has stopped.
    QVERIFY(!win.button->isRepeating());
    QVERIFY2(win.times[0] >= 80 && win.times[0] < 1000, qPrintable(QString::number(win.times[0])));
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!win.button->isDown());
}

void TestCustomButton::holdRepeatsEvery200ms()
{
    Window win;
    QVERIFY(QTest::qWaitForWindowActive(&win.w));
    QSignalSpy clicked(win.button, &QPushButton::clicked);
    win.press();
    QVERIFY(!win.button->isDown());     // no pressed look
    QTest::qWait(500);                  // held: steps at 100, 200, 400
    const qint64 heldFor = win.clock.elapsed();
    win.release();
    const int held = win.times.size();
    // one click at 100 ms, then one every 200 ms (coarse timers may fire up
    // to 5 % early; a loaded machine may deliver the last one late)
    const int due = 1 + int(heldFor / 200);
    QString times;
    for (qint64 t : win.times)
        times += QString::number(t) + QLatin1Char(' ');
    QVERIFY2(held == due || held == due - 1, qPrintable(times));
    QVERIFY2(held >= 2, qPrintable(times));
    QVERIFY2(win.times[0] >= 80, qPrintable(times));
    for (int i = 1; i < held; ++i)
        QVERIFY2(win.times[i] >= 170 * i, qPrintable(times));
    // The release stopped the repeat: no step after it.
    QVERIFY(!win.button->isRepeating());
    QCoreApplication::processEvents();
    QCOMPARE(win.times.size(), held);
    QCOMPARE(clicked.count(), 0);
}

void TestCustomButton::rightClick()
{
    Window win;
    QVERIFY(QTest::qWaitForWindowActive(&win.w));
    QSignalSpy right(win.button, &CustomButton::rightButtonClicked);
    win.press(Qt::RightButton);
    win.release(Qt::RightButton);
    QCOMPARE(right.count(), 1);
    QCOMPARE(right.at(0).at(0).toPoint(), win.w.mapToGlobal(win.centre()));
    // A right press starts no step: none in the time of the first two.
    QTest::qWait(350);
    QVERIFY(win.times.isEmpty());
}

void TestCustomButton::stopsWhen_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("hidden") << "hide";
    QTest::newRow("disabled") << "disable";
    QTest::newRow("release taken by a mouse grabber") << "grabbed";
    QTest::newRow("a modal box opens") << "modal";
}

// While held the button is hidden, disabled, or loses the release to another
// window: the repeat must stop although it never sees a release.
void TestCustomButton::stopsWhen()
{
    QFETCH(QString, how);
    Window win;
    QVERIFY(QTest::qWaitForWindowActive(&win.w));
    QWidget other;
    other.resize(80, 40);
    other.move(300, 300);

    win.press();
    QTRY_COMPARE(win.times.size(), 2);  // 100 and 200 have fired
    if (how == QLatin1String("hide")) {
        win.button->hide();
    } else if (how == QLatin1String("disable")) {
        win.button->setEnabled(false);
    } else if (how == QLatin1String("grabbed")) {
        // Another widget grabs the mouse (as a pop-up does): the release goes
        // there and the button never hears of it.
        QWidget grabber(&win.w);
        grabber.setGeometry(60, 10, 20, 20);
        grabber.show();
        grabber.grabMouse();
        win.release();
        grabber.releaseMouse();
        QVERIFY(!(QGuiApplication::mouseButtons() & Qt::LeftButton));
    } else {
        other.setWindowModality(Qt::ApplicationModal);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QCOMPARE(QApplication::activeModalWidget(), &other);
    }
    const int atStop = win.times.size();
    // The repeat ends at once or at its next step, which it does not emit.
    QTRY_VERIFY(!win.button->isRepeating());
    QCOMPARE(win.times.size(), atStop);
    other.hide();
    win.release();
}

VX_TEST_MAIN(TestCustomButton, testmain::widgets())
#include "tst_custombutton.moc"
