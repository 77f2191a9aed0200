// The output strips in the main dialog: their places, the lock that covers
// them, a click that selects an output with the strips linked to it marked,
// edits that reach the simulated processor as frames: linked mute, solo,
// linked gain, bass phase and a channel type with its defaults; and what the
// other panes show after a strip's edit.
#include "tst_windowsuite.h"
#include "tst_tarnexsupport.h"

#include "CH_Map_Button.h"
#include "CH_OutRoute.h"
#include "CRQStatic.h"
#include "records/ChannelTables.h"
#include "protocol/DeviceFrames.h"
#include "LinkButton.h"
#include "edit/ModelEdit.h"
#include "NumSpin.h"
#include "TARNEX.h"
#include "myPushButton.h"

#include <QMenu>
#include <QRadioButton>
#include <QWidgetAction>

namespace {

constexpr int kMainItem = 31;
constexpr int kCrossoverItem = 32;
constexpr int kMixItem = 33;

// Chooses a row of a strip's link menu by mouse.
void chooseLink(CH_OutRoute *strip, int row)
{
    withMenu([strip] { QTest::mouseClick(strip->linkButton(), Qt::LeftButton); }, [row](QMenu *menu) {
        auto *action = qobject_cast<QWidgetAction *>(menu->actions().value(row));
        QVERIFY(action);
        QTest::mouseClick(action->defaultWidget(), Qt::LeftButton);
    });
}

// Chooses the front-left woofer on a strip's type button (reached by keys:
// it lies below the shown part of the strip).
void chooseFrontLeftWoofer(CH_OutRoute *strip)
{
    CH_Map_Button *type = strip->typeButton();
    type->setFocus();
    withMenu([type] { QTest::keyClick(type, Qt::Key_Space); }, [](QMenu *menu) {
        QAction *front = menu->actions().value(1);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(front).center());
        whenTrue([front] { return front->menu() && front->menu()->isVisible(); }, [front] {
            QMenu *sub = front->menu();
            QAction *woofer = sub->actions().value(3);
            QCOMPARE(woofer->data().toInt(), int(kFrontLeftLow));
            QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(woofer).center());
        });
    });
}

// A click on a menu entry as the window system delivers it: to the pop-up's
// own window.
void clickEntry(QMenu *menu, QAction *entry)
{
    QVERIFY(menu && entry && menu->windowHandle());
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                      menu->actionGeometry(entry).center());
}

// The front-left tweeter (type 1) from a strip's type button, the button
// reached by keys through the window (it lies below the shown part of the
// strip: Tab from the strip's gain field) and the entries clicked.
void chooseFrontLeftTweeterByWindow(QWidget *window, CH_OutRoute *strip)
{
    CH_Map_Button *type = strip->typeButton();
    QWidget *gain = strip->gainSpin();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      gain->mapTo(window, gain->rect().center()));
    QTRY_VERIFY(gain->hasFocus());
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    QVERIFY(type->hasFocus());
    withMenu([window] { QTest::keyClick(window->windowHandle(), Qt::Key_Space); },
             [](QMenu *menu) {
        QAction *front = menu->actions().value(1);
        clickEntry(menu, front);
        whenTrue([front] { return front->menu() && front->menu()->isVisible(); }, [front] {
            QMenu *sub = front->menu();
            QAction *tweeter = sub->actions().value(1);
            QCOMPARE(tweeter->data().toInt(), int(kFrontLeftHigh));
            clickEntry(sub, tweeter);
        });
    });
}

} // namespace

class TestTarnexStrips : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stripsInPlace();
    void lockedStripsShowDefaults();
    void selectMarksLinkedStrips();
    void editsReachTheProcessor();
    void sameTypeSendsItsDefaultsAgain();
    void otherPanesFollowStripEdits();

private:
    SimDevice *device() { return simDevice(); }
    OutputMainItem storedMain(int channel);
};

void TestTarnexStrips::init()
{
    openWindow();
}

void TestTarnexStrips::cleanup()
{
    closeWindow();
}

OutputMainItem TestTarnexStrips::storedMain(int channel)
{
    OutputMainItem m{};
    const QByteArray record = device()->output(0, channel);
    if (record.size() >= int(sizeof(OutputRecord)))
        std::memcpy(&m, record.constData() + kMainItem * kItemSize, sizeof m);
    return m;
}

void TestTarnexStrips::stripsInPlace()
{
    const int xs[kOutputCount] = {215, 396, 578, 760, 942, 1124};
    QCOMPARE(m_w->findChildren<CH_OutRoute *>().size(), kOutputCount);
    for (int o = 0; o < kOutputCount; ++o) {
        CH_OutRoute *s = m_w->strip(o);
        QVERIFY(s);
        QCOMPARE(s->routeID(), o);
        QCOMPARE(s->geometry(), QRect(xs[o], 543, 130, 180));
        QVERIFY(s->isVisible());
        QVERIFY(m_w->panes().contains(s));
        QCOMPARE(s->typeButton()->route(), o);
        QCOMPARE(s->linkButton()->routeID(), o);
    }
    QVERIFY(!m_w->strip(kOutputCount));
    // Output 1 is current at the start.
    QVERIFY(m_w->strip(0)->isSelected());
    QVERIFY(!m_w->strip(1)->isSelected());
}

void TestTarnexStrips::lockedStripsShowDefaults()
{
    {
        QMutexLocker lock(&g_ModelMutex);
        g_CurData.out[1].main.setGain(300);
        g_CurData.out[1].main.soundOn = 0;
    }
    setLockMarker(true);
    m_w->refreshChannelData(false);
    CH_OutRoute *s = m_w->strip(1);
    QVERIFY(s->isPaneLocked());
    QCOMPARE(s->gainSpin()->value(), int(g_DefaultData.out[1].main.gain()));
    QVERIFY(!s->muteButton()->isSelected());
    QTest::mouseClick(s->muteButton(), Qt::LeftButton);
    QTest::mouseClick(s->soloButton(), Qt::LeftButton);
    QCOMPARE(int(g_CurData.out[1].main.soundOn), 0);
    QVERIFY(!g_Solo[1]);

    setLockMarker(false);
    m_w->refreshChannelData(false);
    QVERIFY(!s->isPaneLocked());
    QCOMPARE(s->gainSpin()->value(), 300);
    QVERIFY(s->muteButton()->isSelected());
}

void TestTarnexStrips::selectMarksLinkedStrips()
{
    QTest::mouseClick(m_w->strip(2)->selectButton(), Qt::LeftButton);
    QCOMPARE(g_CurOutput, 2);
    QVERIFY(m_w->strip(2)->isSelected());
    QVERIFY(!m_w->strip(0)->isSelected());
    // Outputs 3 and 5 into group 1 from their own strips: strip 5 is marked
    // as linked to the current output; output 3 stays marked as the current one.
    chooseLink(m_w->strip(2), 2);
    chooseLink(m_w->strip(4), 2);
    QCOMPARE(g_LRLinkGroup[2], 1);
    QCOMPARE(g_LRLinkGroup[4], 1);
    QVERIFY(m_w->strip(2)->isSelected());
    QVERIFY(m_w->strip(4)->isSelected());
    QVERIFY(!m_w->strip(3)->isSelected());
    // Cancelled on output 5: its mark goes.
    chooseLink(m_w->strip(4), 0);
    QVERIFY(!m_w->strip(4)->isSelected());
    QVERIFY(m_w->strip(2)->isSelected());
}

void TestTarnexStrips::editsReachTheProcessor()
{
    QVERIFY(connectRock(m_w));

    // The default pairs from strip 1's link menu, then mute on strip 1:
    // outputs 1 and 2 both receive a main item with sound off.
    chooseLink(m_w->strip(0), 1);
    QCOMPARE(g_LRLinkMode, 2);
    QTest::mouseClick(m_w->strip(0)->muteButton(), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return !lastWriteFrame(kClassOutput, 0, kMainItem).isEmpty()
                                      && !lastWriteFrame(kClassOutput, 1, kMainItem).isEmpty(); }));
    QVERIFY(waitUntil([this] { return storedMain(0).soundOn == 0 && storedMain(1).soundOn == 0; }));
    QVERIFY(m_w->strip(1)->muteButton()->isSelected());

    // A gain typed on strip 2 (-6 dB): both sound again at 540.
    panetest::typeInto(m_w->strip(1)->gainSpin(), QStringLiteral("-6"));
    QVERIFY(waitUntil([this] {
        return storedMain(0).gain() == 540 && storedMain(1).gain() == 540
               && storedMain(0).soundOn == 1 && storedMain(1).soundOn == 1;
    }));
    QCOMPARE(m_w->strip(0)->gainSpin()->value(), 540);

    // Solo on output 4: the processor hears the other five fall silent.
    QTest::mouseClick(m_w->strip(3)->soloButton(), Qt::LeftButton);
    QVERIFY(waitUntil([this] {
        for (int o = 0; o < kOutputCount; ++o)
            if (storedMain(o).soundOn != (o == 3 ? 1 : 0))
                return false;
        return true;
    }));
    QVERIFY(m_w->strip(3)->soloButton()->isChecked());
    QTest::mouseClick(m_w->strip(3)->soloButton(), Qt::LeftButton);
    QVERIFY(waitUntil([this] {
        for (int o = 0; o < kOutputCount; ++o)
            if (storedMain(o).soundOn != 1)
                return false;
        return true;
    }));

    // Bass phase 180 degrees on output 1: its phase band (10) carries raw 110.
    panetest::typeInto(m_w->strip(0)->phaseSpin(), QStringLiteral("180"));
    const int band = phaseBandIndex(0);
    QVERIFY(waitUntil([&] {
        const QByteArray f = lastWriteFrame(kClassOutput, 0, band);
        if (f.size() < kFrameHeaderSize + int(sizeof(EqBand)))
            return false;
        EqBand sent;
        std::memcpy(&sent, f.constData() + kFrameHeaderSize, sizeof sent);
        return sent.type == kBandTypeAllPass && sent.frequency() == 110;
    }));

    // Output 1 becomes a front-left woofer by its type button (reached by
    // keys: it lies below the shown part of the strip): its crossover goes out.
    CH_Map_Button *type = m_w->strip(0)->typeButton();
    type->setFocus();
    withMenu([type] { QTest::keyClick(type, Qt::Key_Space); }, [](QMenu *menu) {
        QAction *front = menu->actions().value(1);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(front).center());
        whenTrue([front] { return front->menu() && front->menu()->isVisible(); }, [front] {
            QMenu *sub = front->menu();
            QAction *woofer = sub->actions().value(3);
            QCOMPARE(woofer->data().toInt(), int(kFrontLeftLow));
            QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(woofer).center());
        });
    });
    QCOMPARE(channelType(0), int(kFrontLeftLow));
    QVERIFY(waitUntil([this] {
        const QByteArray f = lastWriteFrame(kClassOutput, 0, kCrossoverItem);
        if (f.size() < kFrameHeaderSize + int(sizeof(CrossoverItem)))
            return false;
        CrossoverItem sent;
        std::memcpy(&sent, f.constData() + kFrameHeaderSize, sizeof sent);
        return sent.hpFreq() == 70 && sent.lpFreq() == 320;
    }));
    QVERIFY(m_catcher.messages.isEmpty());
    m_w->shutdownLink();
}

void TestTarnexStrips::sameTypeSendsItsDefaultsAgain()
{
    QVERIFY(connectRock(m_w));
    qApp->installEventFilter(m_w);
    QCOMPARE(channelType(0), int(kFrontLeftHigh));
    auto crossover = [this] {
        CrossoverItem x{};
        std::memcpy(&x, device()->output(0, 0).constData() + kCrossoverItem * kItemSize, sizeof x);
        return x;
    };
    auto mix = [this] { return device()->output(0, 0).mid(kMixItem * kItemSize, 2 * kItemSize); };
    // Output 1's crossover and mix edited away from its type's defaults,
    // and sent.
    QVERIFY(ModelEdit::setCrossoverFrequency(0, ModelEdit::Side::HighPass, 1000).changed);
    QVERIFY(ModelEdit::setCrossoverFrequency(0, ModelEdit::Side::LowPass, 8000).changed);
    QVERIFY(ModelEdit::setMixLevel(0, 0, 40).changed);
    QVERIFY(ModelEdit::setMixLevel(0, 3, 70).changed);
    QVERIFY(waitUntil([&] {
        return crossover().hpFreq() == 1000 && crossover().lpFreq() == 8000
               && mix().at(0) == 40 && mix().at(3) == 70;
    }));
    device()->clearLog();

    // The type it already has, chosen again: the processor receives the
    // type's default crossover (3400..20000 Hz) and mix (inputs 1 and 7).
    chooseFrontLeftTweeterByWindow(m_w, m_w->strip(0));
    QCOMPARE(channelType(0), int(kFrontLeftHigh));
    QVERIFY(waitUntil([&] { return !lastWriteFrame(kClassOutput, 0, kCrossoverItem).isEmpty(); }));
    QByteArray defaultMix(2 * kItemSize, '\0');
    defaultMix[0] = 100;
    defaultMix[6] = 100;
    QVERIFY(waitUntil([&] {
        return crossover().hpFreq() == 3400 && crossover().lpFreq() == 20000 && mix() == defaultMix;
    }));
    QVERIFY(!lastWriteFrame(kClassOutput, 0, kMixItem).isEmpty());
    QCOMPARE(m_w->strip(0)->typeButton()->text(), g_ChTypeNames.at(kFrontLeftHigh));
    QVERIFY(m_catcher.messages.isEmpty());
    m_w->shutdownLink();
}

void TestTarnexStrips::otherPanesFollowStripEdits()
{
    // Output 2's curve is drawn beside the current output 1's.
    m_w->selectOutput(0);
    g_CurveVisible[1] = true;
    auto *graph = m_w->findChild<CRQStatic *>(QStringLiteral("QOutputEQ_Map"));
    QVERIFY(graph);
    graph->refreshCurves(-1);
    const QPolygonF before = graph->curveCache().path(1);
    QVERIFY(!before.isEmpty());
    // Output 2 takes a new type by its own strip's button: its crossover
    // follows the type, and the graph draws output 2's new curve.
    chooseFrontLeftWoofer(m_w->strip(1));
    QCOMPARE(channelType(1), int(kFrontLeftLow));
    QTRY_VERIFY(graph->curveCache().path(1) != before);

    // The default pairs: output 2's strip is marked with the current one;
    // new data end the links, and the mark goes with them.
    ModelEdit::chooseLRLink(0, ModelEdit::kLinkDefault);
    m_w->showLinkedStrips();
    QVERIFY(m_w->strip(1)->isSelected());
    m_w->clearSoloAndLinks();
    QTRY_VERIFY(!m_w->strip(1)->isSelected());
    QVERIFY(m_w->strip(0)->isSelected());
    QVERIFY(m_catcher.messages.isEmpty());
}

VX_TEST_MAIN(TestTarnexStrips, programStart())
#include "tst_tarnexstrips.moc"
