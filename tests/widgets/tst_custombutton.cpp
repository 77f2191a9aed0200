// Auto-repeat button: first click after 100 ms, then every 200 ms while held;
// the repeat stops on release, hide, disable, or when the release went
// elsewhere. Timings are checked with generous margins.

#include "CustomButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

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
    QTest::qWait(20);
    win.release();
    QVERIFY(win.times.isEmpty());
    QTest::qWait(600);
    QCOMPARE(win.times.size(), 1);
    QVERIFY2(win.times[0] >= 90 && win.times[0] < 300, qPrintable(QString::number(win.times[0])));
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
    QTest::qWait(500);                  // 100, 200, 400
    win.release();
    const int held = win.times.size();
    QVERIFY2(held == 3, qPrintable(QString::number(held)));
    QVERIFY(win.times[0] >= 90);
    QVERIFY(win.times[1] >= 190);
    QVERIFY(win.times[2] >= 390);
    QTest::qWait(500);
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
    QTest::qWait(350);
    QVERIFY(win.times.isEmpty());
}

void TestCustomButton::stopsWhen_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("hidden") << "hide";
    QTest::newRow("disabled") << "disable";
    QTest::newRow("release taken by another window") << "elsewhere";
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
    QTest::qWait(250);                  // 100 and 200 have fired
    QCOMPARE(win.times.size(), 2);
    if (how == QLatin1String("hide")) {
        win.button->hide();
    } else if (how == QLatin1String("disable")) {
        win.button->setEnabled(false);
    } else if (how == QLatin1String("elsewhere")) {
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::mouseRelease(other.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!(QGuiApplication::mouseButtons() & Qt::LeftButton));
    } else {
        other.setWindowModality(Qt::ApplicationModal);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QCOMPARE(QApplication::activeModalWidget(), &other);
    }
    QTest::qWait(700);
    QCOMPARE(win.times.size(), 2);
    QVERIFY(!win.button->isRepeating());
    other.hide();
    win.release();
}

QTEST_MAIN(TestCustomButton)
#include "tst_custombutton.moc"
