// The EQ band columns in the main dialog: their places, the columns shown per
// output, one range warning for a refresh of bad device data, the selected
// column, the locked view, and an edit that reaches the simulated processor.
#include "tst_windowsuite.h"
#include "tst_tarnexsupport.h"

#include "CH_OutRoute.h"
#include "CRQStatic.h"
#include "records/ChannelTables.h"
#include "protocol/DeviceFrames.h"
#include "NumLabel.h"
#include "NumSpin.h"
#include "OutEQControls.h"
#include "PixmapSlider.h"
#include "TARNEX.h"
#include "myPushButton.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// Records and closes every range warning box (a QMessageBox) that opens.
class WarningCloser : public QObject
{
public:
    WarningCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (!box || !box->isVisible())
                    continue;
                texts << box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

QString labelColour(OutEQControls *column)
{
    return column->findChild<NumLabel *>("QLabel_EQ_Number")->currentColor();
}

} // namespace

class TestTarnexEqColumns : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void columnsInPlace();
    void columnsShownPerOutput_data();
    void columnsShownPerOutput();
    void badDeviceDataWarnOncePerRefresh();
    void editSelectsTheColumn();
    void lockedViewShowsDefaults();
    void editReachesTheProcessor();
    void hiddenColumnsFitIn();

private:
    SimDevice *device() { return simDevice(); }
};

void TestTarnexEqColumns::init()
{
    openWindow();
}

void TestTarnexEqColumns::cleanup()
{
    closeWindow();
}

void TestTarnexEqColumns::columnsInPlace()
{
    // The columns no output shows follow the first paint.
    QTRY_COMPARE(m_w->findChildren<OutEQControls *>().size(), kBandCount);
    for (int band = 0; band < kBandCount; ++band) {
        OutEQControls *column = m_w->eqColumn(band);
        QVERIFY(column);
        QCOMPARE(column->eqNumber(), band);
        QCOMPARE(column->geometry(), QRect(310 + 91 * band, 317, 50, 235));
        QVERIFY(m_w->panes().contains(column));
    }
    QVERIFY(!m_w->eqColumn(kBandCount));
    // The form's names, which the key routing looks for.
    OutEQControls *first = m_w->eqColumn(0);
    for (const char *name : {"QSpin_EQDB", "QSpin_EQBW", "QSpin_Freq"})
        QVERIFY2(first->findChild<NumSpin *>(name), name);
    QVERIFY(first->findChild<PixmapSlider *>("QSlider_DB"));
}

void TestTarnexEqColumns::columnsShownPerOutput_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("shown");
    QTest::newRow("output 1") << 0 << 10;
    QTest::newRow("output 4") << 3 << 10;
    QTest::newRow("output 5") << 4 << 6;
    QTest::newRow("output 6") << 5 << 6;
}

void TestTarnexEqColumns::columnsShownPerOutput()
{
    QFETCH(int, output);
    QFETCH(int, shown);
    ModelFixture::build().output(output).band(2).gain(650);
    m_w->selectOutput(output);
    for (int band = 0; band < kBandCount; ++band)
        QCOMPARE(m_w->eqColumn(band)->isVisible(), band < shown);
    // The columns show the new current output.
    QCOMPARE(m_w->eqColumn(2)->route(), output);
    QCOMPARE(m_w->eqColumn(2)->gainSpin()->value(), 650);
    // And back: outputs 1 to 4 offer ten bands again.
    m_w->selectOutput(output < 4 ? 4 : 1);
    for (int band = 0; band < kBandCount; ++band)
        QCOMPARE(m_w->eqColumn(band)->isVisible(), band < (output < 4 ? 6 : 10));
}

// Untrusted device data with many values out of range: one warning for the
// whole refresh, naming the first; every value shown clamped; nothing written.
void TestTarnexEqColumns::badDeviceDataWarnOncePerRefresh()
{
    {
        QMutexLocker lock(&g_ModelMutex);
        for (int band = 0; band < kBandCount; ++band) {
            EqBand &b = g_CurData.out[0].band[band];
            b.setGainValue(uint16_t(band < 3 ? 1000 : 600));
            b.setFrequency(uint16_t(band == 1 ? 5 : 1000));
            b.setBandwidth(uint16_t(band == 2 ? 999 : 30));
        }
        g_CurData.out[0].band[0].type = kBandTypePeak;
    }
    const OutputRecord before = g_CurData.out[0];
    WarningCloser closer;
    m_w->refreshChannelData(false);
    QCOMPARE(closer.texts, QStringList{QString::fromUtf8("EQ增益Pos数据错误：1000")});
    QCOMPARE(m_w->eqColumn(0)->gainSpin()->value(), kBandGainMax);
    QCOMPARE(m_w->eqColumn(1)->frequencySpin()->value(), kFreqMin);
    QCOMPARE(m_w->eqColumn(2)->bandwidthSpin()->value(), kBandwidthMax);
    QCOMPARE(m_w->eqColumn(2)->gainSlider()->value(), kBandGainMax);
    QVERIFY(std::memcmp(&before, &g_CurData.out[0], sizeof before) == 0);

    // A channel refresh is a refresh too.
    m_w->refreshChannelData(true);
    QCOMPARE(closer.texts.size(), 2);
    // Good data: no warning.
    ModelFixture::reset();
    m_w->refreshChannelData(false);
    deliverPosted();
    QCOMPARE(closer.texts.size(), 2);
}

void TestTarnexEqColumns::editSelectsTheColumn()
{
    ModelFixture::build().eqLinked({0, 2});
    OutEQControls *col3 = m_w->eqColumn(3);
    OutEQControls *col5 = m_w->eqColumn(5);
    panetest::typeInto(col3->gainSpin(), QStringLiteral("4.5"));
    QCOMPARE(int(g_CurData.out[0].band[3].gainValue()), 645);
    QCOMPARE(labelColour(col3), QStringLiteral("#36d536"));
    QCOMPARE(g_CurBand, 3);
    // The graph draws the edited band, selected.
    auto *graph = m_w->findChild<CRQStatic *>("QOutputEQ_Map");
    QCOMPARE(graph->selectedItem(), 3);

    panetest::typeInto(col5->gainSpin(), QStringLiteral("-1"));
    QCOMPARE(labelColour(col3), QStringLiteral("#dee0e2"));
    QCOMPARE(labelColour(col5), QStringLiteral("#36d536"));
    QCOMPARE(g_CurBand, 5);
    QCOMPARE(graph->selectedItem(), 5);

    // The linked output moved with it and shows so when it becomes current;
    // the highlight stays with the old output.
    m_w->selectOutput(2);
    QCOMPARE(labelColour(col5), QStringLiteral("#dee0e2"));
    QCOMPARE(g_CurBand, 5);
    QCOMPARE(col3->gainSpin()->value(), int(g_CurData.out[2].band[3].gainValue()));
    QCOMPARE(col3->gainSpin()->text(), QStringLiteral("4.5"));
}

void TestTarnexEqColumns::lockedViewShowsDefaults()
{
    ModelFixture::build().output(0).band(1).gain(700);
    setLockMarker(true);
    m_w->refreshChannelData(false);
    QVERIFY(g_Locked);
    OutEQControls *column = m_w->eqColumn(1);
    QVERIFY(column->isPaneLocked());
    QCOMPARE(column->gainSpin()->value(), int(g_DefaultData.out[0].band[1].gainValue()));
    QVERIFY(!column->bypassButton()->isSelected());
    // A click on the slider and a typed gain change nothing.
    QTest::mouseClick(column->gainSlider(), Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseClick(column->gainSpin()->findChild<QLineEdit *>(), Qt::LeftButton);
    QTest::keyClicks(column->gainSpin()->findChild<QLineEdit *>(), QStringLiteral("3"));
    QTest::keyClick(column->gainSpin()->findChild<QLineEdit *>(), Qt::Key_Return);
    QCOMPARE(int(g_CurData.out[0].band[1].gainValue()), 700);

    setLockMarker(false);
    m_w->refreshChannelData(false);
    QVERIFY(!column->isPaneLocked());
    QCOMPARE(column->gainSpin()->value(), 700);
    QVERIFY(column->bypassButton()->isSelected());
}

void TestTarnexEqColumns::editReachesTheProcessor()
{
    // Once the read's loading dialog has gone the page takes the input again.
    QVERIFY(connectRock(m_w));

    // A new frequency typed into column 4 of output 1.
    OutEQControls *column = m_w->eqColumn(3);
    panetest::typeInto(column->frequencySpin(), QStringLiteral("1234"));
    auto bandFrame = [this]() -> QByteArray {
        for (const QByteArray &f : device()->hostFrames()) {
            const auto *h = reinterpret_cast<const FrameHeader *>(f.constData());
            if (h->type == kFrameWrite && h->devClass == kClassOutput && h->channel == 0
                && h->dataId == 3)
                return f;
        }
        return QByteArray();
    };
    QVERIFY(waitUntil([&] { return !bandFrame().isEmpty(); }));
    const QByteArray frame = bandFrame();
    EqBand sent;
    QVERIFY(frame.size() >= kFrameHeaderSize + int(sizeof sent));
    std::memcpy(&sent, frame.constData() + kFrameHeaderSize, sizeof sent);
    QCOMPARE(int(sent.frequency()), 1234);
    // The processor keeps it.
    QVERIFY(waitUntil([this] {
        EqBand stored;
        const QByteArray record = device()->output(0, 0);
        if (record.size() < int(4 * sizeof stored))
            return false;
        std::memcpy(&stored, record.constData() + 3 * sizeof stored, sizeof stored);
        return stored.frequency() == 1234;
    }));
    QVERIFY(m_catcher.messages.isEmpty());
    m_w->shutdownLink();
}

// The columns that no output shows are built after the first paint, by
// themselves; they come in as if built with the window: locked with the
// data, showing the data, listed right after the other columns and stacked
// between them and the strips.
void TestTarnexEqColumns::hiddenColumnsFitIn()
{
    delete m_w;
    setLockMarker(true);
    m_w = new TARNEX;
    QVERIFY(g_Locked);
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w));
    QTRY_COMPARE(m_w->findChildren<OutEQControls *>().size(), kBandCount);

    const QList<Pane *> &panes = m_w->panes();
    const QObjectList &children = m_w->children();
    const int firstStrip = children.indexOf(m_w->strip(0));
    for (int band = 1; band < kBandCount; ++band) {
        OutEQControls *column = m_w->eqColumn(band);
        QCOMPARE(panes.indexOf(column), panes.indexOf(m_w->eqColumn(band - 1)) + 1);
        QCOMPARE(children.indexOf(column), children.indexOf(m_w->eqColumn(band - 1)) + 1);
        QVERIFY(children.indexOf(column) < firstStrip);
        QVERIFY(column->isPaneLocked());
        QCOMPARE(column->isVisible(), band < 10);
    }
    OutEQControls *late = m_w->eqColumn(20);
    QCOMPARE(late->gainSpin()->value(), int(g_DefaultData.out[0].band[20].gainValue()));

    setLockMarker(false);
    ModelFixture::build().output(0).band(20).gain(700);
    m_w->refreshChannelData(false);
    QVERIFY(!late->isPaneLocked());
    QCOMPARE(late->gainSpin()->value(), 700);
}

VX_TEST_MAIN(TestTarnexEqColumns, programStart())
#include "tst_tarnexeqcolumns.moc"
