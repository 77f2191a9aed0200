// A window that marks itself mapped as it is shown (as the main window does)
// paints its first frame once, when the window system exposes it, whatever
// the activation changes before that; and it goes on painting what changes
// after it.

#include "PaintOnExpose.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include "tst_main.h"

namespace {

class PaintCount : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched];
        return false;
    }
    QHash<QObject *, int> counts;
};

// Marks itself mapped on every show, before the window system shows it.
class MappedOnShow : public QWidget
{
protected:
    void showEvent(QShowEvent *event) override
    {
        setAttribute(Qt::WA_Mapped);
        QWidget::showEvent(event);
    }
};

} // namespace

class TestPaintOnExpose : public QObject
{
    Q_OBJECT

private slots:
    void firstFrameIsOnePaint();
};

void TestPaintOnExpose::firstFrameIsOnePaint()
{
    MappedOnShow window;
    window.resize(200, 100);
    new PaintOnExpose(&window);
    auto *button = new QPushButton(QStringLiteral("Go"), &window);
    button->setGeometry(10, 10, 80, 30);
    auto *other = new QPushButton(QStringLiteral("Other"), &window);
    other->setGeometry(100, 10, 80, 30);
    PaintCount paints;
    window.installEventFilter(&paints);
    button->installEventFilter(&paints);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(button->hasFocus()); // the activation's focus
    QCoreApplication::sendPostedEvents();
    QCOMPARE(paints.counts.value(button), 1);
    QCOMPARE(paints.counts.value(&window), 1);

    // Later changes are painted as before, a child hidden among them.
    other->hide();
    QTRY_COMPARE(paints.counts.value(&window), 2);
    button->setText(QStringLiteral("Went"));
    QTRY_COMPARE(paints.counts.value(button), 2);
}

VX_TEST_MAIN(TestPaintOnExpose, testmain::widgets())
#include "tst_paintonexpose.moc"
