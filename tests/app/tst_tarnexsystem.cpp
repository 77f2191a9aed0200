// The crossover editor, the master-volume pane and the input-source pane in
// the main dialog: their places and the lock they follow, edits that reach
// the simulated processor as frames, and a source and volume changed on the
// processor that the panes follow without sending them back.
#include "tst_windowsuite.h"
#include "tst_tarnexsupport.h"

#include "ComBoxBtn.h"
#include "protocol/DeviceFrames.h"
#include "HLP_Dlg.h"
#include "InputSourceDlg.h"
#include "MainGain_Dlg.h"
#include "NoPowerFrom.h"
#include "NumSpin.h"
#include "PixmapSlider.h"
#include "TARNEX.h"
#include "myPushButton.h"

class TestTarnexSystem : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void placesAndLock();
    void crossoverReachesTheProcessor();
    void sourceVolumeAndMuteReachTheProcessor();
    void processorChangesAreShownNotSentBack();
    void masterVolumeUsableWhileLocked();

private:
    SimDevice *device() { return simDevice(); }
    // Write frames of system item `item` the host sent since the last clear.
    QList<QByteArray> sysWrites(int item);
};

void TestTarnexSystem::init()
{
    openWindow();
}

void TestTarnexSystem::cleanup()
{
    closeWindow();
}

QList<QByteArray> TestTarnexSystem::sysWrites(int item)
{
    QList<QByteArray> frames;
    for (const QByteArray &f : device()->hostFrames()) {
        const auto *h = reinterpret_cast<const FrameHeader *>(f.constData());
        if (h->type == kFrameWrite && h->devClass == kClassSys && h->channel == item)
            frames << f;
    }
    return frames;
}

void TestTarnexSystem::placesAndLock()
{
    HLP_Dlg *crossover = m_w->crossoverEditor();
    MainGain_Dlg *gain = m_w->masterVolumePane();
    InputSourceDlg *source = m_w->inputSourcePane();
    QVERIFY(crossover && gain && source);
    QCOMPARE(crossover->parentWidget(), static_cast<QWidget *>(m_w));
    QCOMPARE(crossover->geometry(), QRect(30, 100, 230, 130));
    QCOMPARE(gain->parentWidget(), static_cast<QWidget *>(m_w));
    QCOMPARE(gain->geometry(), QRect(57, 540, 94, 184));
    QCOMPARE(source->parentWidget()->objectName(), QStringLiteral("widget_InputSource"));
    QCOMPARE(source->geometry(), QRect(0, 0, source->parentWidget()->width(), 33));
    for (Pane *p : std::initializer_list<Pane *>{crossover, gain, source})
        QVERIFY(m_w->panes().contains(p));

    // Locked data: the crossover editor takes no input, the source and the
    // master volume stay usable.
    {
        QMutexLocker lock(&g_ModelMutex);
        g_CurData.out[0].lock.marker = g_LockedMark;
    }
    m_w->refreshChannelData(false);
    QVERIFY(g_Locked);
    QVERIFY(crossover->isPaneLocked());
    QVERIFY(!crossover->isEnabled());
    QVERIFY(!gain->isPaneLocked());
    QVERIFY(gain->isEnabled());
    QVERIFY(!source->isPaneLocked());
    QVERIFY(source->isEnabled());
}

void TestTarnexSystem::crossoverReachesTheProcessor()
{
    auto storedXover = [this] {
        const QByteArray record = device()->output(0, 0);
        CrossoverItem x{};
        if (record.size() >= int((kOutCrossover + 1) * sizeof x))
            std::memcpy(&x, record.constData() + kOutCrossover * sizeof x, sizeof x);
        return x;
    };
    auto storedHp = [&] { return int(storedXover().hpFreq()); };
    // The processor holds a high-pass slope code the list does not offer.
    {
        QByteArray record = device()->output(0, 0);
        QVERIFY(record.size() >= int((kOutCrossover + 1) * sizeof(CrossoverItem)));
        CrossoverItem x = storedXover();
        x.hpSlope = 6;
        record.replace(int(kOutCrossover * sizeof x), int(sizeof x),
                       QByteArray(reinterpret_cast<const char *>(&x), int(sizeof x)));
        device()->setOutput(0, 0, record);
    }
    QVERIFY(connectRock(m_w));
    HLP_Dlg *crossover = m_w->crossoverEditor();
    ComBoxBtn *slope = crossover->slopeCombo(ModelEdit::Side::HighPass);
    QCOMPARE(slope->currentIndex(), -1);
    QCOMPARE(slope->currentText(), QString());
    panetest::chooseEntry(slope, 0);
    QVERIFY(waitUntil([&] { return storedXover().hpSlope == 0; }));

    panetest::typeInto(crossover->frequencySpin(ModelEdit::Side::HighPass), QStringLiteral("321"));
    QVERIFY(waitUntil([&] { return storedHp() == 321; }));

    panetest::chooseEntry(crossover->slopeCombo(ModelEdit::Side::HighPass), ModelEdit::kSlopeOffIndex);
    QVERIFY(waitUntil([&] { return storedHp() == 20; }));
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestTarnexSystem::sourceVolumeAndMuteReachTheProcessor()
{
    QVERIFY(connectRock(m_w));
    InputSourceDlg *source = m_w->inputSourcePane();
    MainGain_Dlg *gain = m_w->masterVolumePane();

    panetest::chooseEntry(source->inputCombo(), 1);
    QVERIFY(waitUntil([this] { return uint8_t(device()->sys().at(kSysSource)) == kSourceBluetooth; }));
    QVERIFY(!sysWrites(kSysMain).isEmpty());

    // The volume of the Bluetooth source, typed.
    panetest::typeInto(gain->gainSpin(), QStringLiteral("-7"));
    QVERIFY(waitUntil([this] { return uint8_t(device()->sys().at(4)) == 53; }));
    QCOMPARE(gain->gainSlider()->value(), 53);

    QTest::mouseClick(gain->muteButton(), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return device()->sys().at(kSysSoundOn) == 0; }));
    QVERIFY(!gain->muteButton()->isSelected());
    // The reports after the hold keep what the user set.
    QVERIFY(reportAfterHold(m_w));
    QCOMPARE(int(g_CurSys.b[kSysSoundOn]), 0);
    QCOMPARE(int(g_CurSys.b[4]), 53);
    QCOMPARE(source->inputCombo()->currentIndex(), 1);
}

void TestTarnexSystem::processorChangesAreShownNotSentBack()
{
    QVERIFY(connectRock(m_w));
    InputSourceDlg *source = m_w->inputSourcePane();
    MainGain_Dlg *gain = m_w->masterVolumePane();
    QVERIFY(waitUntil([] { return !g_LampHold; }));      // no hold of the read left
    device()->clearLog();

    // Chosen on the processor: the player at -10 dB.
    device()->setSysByte(7, 50);
    device()->setSysByte(kSysSource, kSourcePlayer);
    QVERIFY(waitUntil([&] { return source->inputCombo()->currentIndex() == 2; }));
    QVERIFY(waitUntil([&] { return gain->gainSpin()->value() == 50; }));
    QCOMPARE(int(g_CurSys.b[kSysSource]), int(kSourcePlayer));

    // A source the list does not offer shows no entry and is not replaced
    // by the high level.
    device()->setSysByte(kSysSource, kSourceOptical);
    QVERIFY(waitUntil([&] { return source->inputCombo()->currentIndex() == -1; }));
    QCOMPARE(source->inputCombo()->currentText(), QString());
    QVERIFY(linkWentIdle());
    QCOMPARE(int(g_CurSys.b[kSysSource]), int(kSourceOptical));
    QCOMPARE(uint8_t(device()->sys().at(kSysSource)), uint8_t(kSourceOptical));
    // Whatever the host wrote of the main system item carried the
    // processor's own source, never one of the program's.
    for (const QByteArray &f : sysWrites(kSysMain)) {
        const uint8_t sent = uint8_t(f.at(kFrameHeaderSize + kSysSource));
        QVERIFY2(sent == kSourcePlayer || sent == kSourceOptical, qPrintable(QString::number(sent)));
    }

    // "高电平", the entry that such a source used to show, is a choice like
    // any other and reaches the processor.
    panetest::chooseEntry(source->inputCombo(), 0);
    QVERIFY(
        waitUntil([this] { return uint8_t(device()->sys().at(kSysSource)) == kSourceHighLevel; }));
    QCOMPARE(int(g_CurSys.b[kSysSource]), int(kSourceHighLevel));
}

void TestTarnexSystem::masterVolumeUsableWhileLocked()
{
    // The processor's data carry the lock marker; the high-level source
    // keeps its master volume in system byte 3.
    for (int i = 0; i < kOutputCount; ++i) {
        QByteArray record = device()->output(0, i);
        OutputRecord r{};
        std::memcpy(&r, record.constData(), qMin(size_t(record.size()), sizeof r));
        r.lock.marker = g_LockedMark;
        device()->setOutput(0, i, QByteArray(reinterpret_cast<const char *>(&r), sizeof r));
    }
    device()->setSysByte(kSysSource, kSourceHighLevel);
    device()->setSysByte(3, 50);
    device()->setSysByte(kSysSoundOn, 1);
    QVERIFY(connectRock(m_w));
    QVERIFY(g_Locked);
    QVERIFY(m_w->lockOverlay()->isVisible());
    qApp->installEventFilter(m_w); // the program's key and wheel routing
    MainGain_Dlg *gain = m_w->masterVolumePane();
    auto deviceVolume = [this] { return int(uint8_t(device()->sys().at(3))); };

    // Field: clicked where it shows, then typed.
    NumSpin *field = gain->gainSpin();
    clickAt(m_w, windowPoint(field));
    QTRY_VERIFY(field->hasFocus());
    QWidget *keys = QApplication::focusWidget();
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(keys, QStringLiteral("-3"));
    QTest::keyClick(keys, Qt::Key_Return);
    QVERIFY(waitUntil([&] { return deviceVolume() == 57; }));

    // Wheel over the field, which has the focus again.
    clickAt(m_w, windowPoint(field));
    QTRY_VERIFY(field->hasFocus());
    wheelAt(m_w, windowPoint(field), true);
    QVERIFY(waitUntil([&] { return deviceVolume() == 58; }));

    // Slider: a click on its groove far below the handle steps down.
    PixmapSlider *slider = gain->gainSlider();
    clickAt(m_w, windowPoint(slider, QPoint(slider->width() / 2, slider->height() - 2)));
    QVERIFY(waitUntil([&] { return deviceVolume() < 58; }));
    QCOMPARE(deviceVolume(), slider->value());

    // Mute.
    clickAt(m_w, windowPoint(gain->muteButton()));
    QVERIFY(waitUntil([this] { return device()->sys().at(kSysSoundOn) == 0; }));
    QVERIFY(g_Locked);
    qApp->removeEventFilter(m_w);
}

VX_TEST_MAIN(TestTarnexSystem, programStart())
#include "tst_tarnexsystem.moc"
