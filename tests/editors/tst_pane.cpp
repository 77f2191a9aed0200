// The pane contract: a locked pane takes no mouse, key, Space, wheel or Tab
// input in any child, and gets it all back when unlocked; a change of the
// model refreshes a pane that shows it; the host that panes reach without a
// main dialog does nothing.
#include "tst_input.h"
#include <QtTest>

#include "NumSpin.h"
#include "Pane.h"
#include "PaneHost.h"
#include "PixmapSlider.h"
#include "myPushButton.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "tst_main.h"

namespace {

class TestPane : public QWidget, public Pane
{
public:
    explicit TestPane(QWidget *parent) : QWidget(parent), Pane(this)
    {
        auto *layout = new QVBoxLayout(this);
        spin = new NumSpin(this);
        spin->setValueRange(0, 99);
        spin->setFocusPolicy(Qt::StrongFocus);
        button = new myPushButton(this);
        button->setText(QStringLiteral("B"));
        button->setFocusPolicy(Qt::StrongFocus);
        slider = new PixmapSlider(this);
        slider->setRange(0, 100);
        slider->setFocusPolicy(Qt::StrongFocus);
        slider->setMinimumSize(20, 100);
        layout->addWidget(spin);
        layout->addWidget(button);
        layout->addWidget(slider);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        QObject::connect(spin, &NumSpin::spinValue_Changed, [this](int) { ++spinEdits; });
        QObject::connect(slider, &PixmapSlider::valueChanged, [this](int) { ++sliderEdits; });
    }
    void refreshPane(bool channelOnly) override { lastRefresh = channelOnly ? 1 : 2; }
    // Shows output 3's delay only.
    bool showsChange(const ModelChange &c) const override { return c.touches(2, ModelChange::Delay); }
    void retranslatePane() override { ++retranslations; }

    NumSpin *spin;
    myPushButton *button;
    PixmapSlider *slider;
    int clicks = 0;
    int spinEdits = 0;
    int sliderEdits = 0;
    int lastRefresh = 0;
    int retranslations = 0;

protected:
    void paneLockChanged(bool locked) override { lockHook = locked ? 1 : 2; }

public:
    int lockHook = 0;
};

} // namespace

class TestPaneContract : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void input_data();
    void input();
    void focusLeavesALockedPane();
    void changeRefreshesWhatItTouches();
    void ownDisabledChildStaysDisabled();
    void hostWithoutMainDialog();

private:
    QWidget *m_window = nullptr;
    QLineEdit *m_before = nullptr;
    TestPane *m_pane = nullptr;
};

void TestPaneContract::init()
{
    m_window = new QWidget;
    auto *layout = new QVBoxLayout(m_window);
    m_before = new QLineEdit(m_window);
    m_pane = new TestPane(m_window);
    layout->addWidget(m_before);
    layout->addWidget(m_pane);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->activateWindow();
}

void TestPaneContract::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void TestPaneContract::input_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("unlocked") << false;
    QTest::newRow("locked") << true;
}

void TestPaneContract::input()
{
    QFETCH(bool, locked);
    m_pane->setPaneLocked(locked);
    QCOMPARE(m_pane->isPaneLocked(), locked);
    QCOMPARE(m_pane->lockHook, locked ? 1 : 0);
    const int reached = locked ? 0 : 1;

    // Mouse.
    QTest::mouseClick(m_pane->button, Qt::LeftButton);
    QCOMPARE(m_pane->clicks, reached);

    // Tab from the field before the pane reaches the pane only when unlocked.
    m_before->setFocus();
    QTRY_VERIFY(m_before->hasFocus());
    QTest::keyClick(m_window->focusWidget(), Qt::Key_Tab);
    QCOMPARE(m_pane->spin->hasFocus(), !locked);

    // Keys on the number field (Up steps it) and Space on the button.
    QTest::keyClick(m_pane->spin, Qt::Key_Up);
    QCOMPARE(m_pane->spinEdits, reached);
    QTest::keyClick(m_pane->button, Qt::Key_Space);
    QCOMPARE(m_pane->clicks, 2 * reached);

    // The wheel on the number field (it steps a focused field).
    m_pane->spin->setFocus();
    input::wheelNotch(m_pane->spin);
    QCOMPARE(m_pane->spinEdits, 2 * reached);

    // A press on the slider.
    QTest::mouseClick(m_pane->slider, Qt::LeftButton, Qt::NoModifier,
                      QPoint(m_pane->slider->width() / 2, 5));
    QCOMPARE(m_pane->sliderEdits, reached);

    // Unlocked again, everything answers.
    m_pane->setPaneLocked(false);
    const int clicks = m_pane->clicks;
    QTest::mouseClick(m_pane->button, Qt::LeftButton);
    QCOMPARE(m_pane->clicks, clicks + 1);
}

void TestPaneContract::focusLeavesALockedPane()
{
    m_pane->spin->setFocus();
    QTRY_VERIFY(m_pane->spin->hasFocus());
    m_pane->setPaneLocked(true);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(!focus || !m_pane->isAncestorOf(focus));
    QVERIFY(!m_pane->spin->hasFocus());
}

void TestPaneContract::ownDisabledChildStaysDisabled()
{
    // A field the pane disabled itself (GEQ mode) stays disabled after the lock.
    m_pane->slider->setEnabled(false);
    m_pane->setPaneLocked(true);
    m_pane->setPaneLocked(false);
    QVERIFY(!m_pane->slider->isEnabled());
    QVERIFY(m_pane->spin->isEnabled());
}

void TestPaneContract::changeRefreshesWhatItTouches()
{
    ModelChange other;
    other.addOutput(2, ModelChange::Main);
    other.addOutput(3, ModelChange::Delay);
    m_pane->modelChanged(other);
    QCOMPARE(m_pane->lastRefresh, 0);
    ModelChange delay;
    delay.addOutput(2, ModelChange::Delay);
    m_pane->modelChanged(delay);
    QCOMPARE(m_pane->lastRefresh, 2);       // the whole pane
}

void TestPaneContract::hostWithoutMainDialog()
{
    QVERIFY(paneHost() != nullptr);
    // The null host takes every call.
    paneHost()->selectOutput(3);
    paneHost()->refreshChannelData(true);
    paneHost()->showLinkedStrips();
    paneHost()->pauseLampUpdates();

    struct Recorder : PaneHost {
        int selected = -1;
        void selectOutput(int o) override { selected = o; }
        void refreshChannelData(bool) override {}
        void showLinkedStrips() override {}
        void pauseLampUpdates() override {}
    } recorder;
    setPaneHost(&recorder);
    paneHost()->selectOutput(2);
    QCOMPARE(recorder.selected, 2);
    clearPaneHost(&recorder);
    paneHost()->selectOutput(4);
    QCOMPARE(recorder.selected, 2);
}

VX_TEST_MAIN(TestPaneContract, testmain::widgets())
#include "tst_pane.moc"
