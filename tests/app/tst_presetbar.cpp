// The device-preset bar, its slot dialog and the name dialog: recall, store
// under a name and delete against the simulated processor, with the
// device's read-back and the slot marks; the unlinked and locked refusals,
// the name dialog's limits and the right press that deletes.

#include "tst_windowsuite.h"
#include "tst_presetsupport.h"

#include "records/Conversions.h"
#include "MCUPresetDlg.h"
#include "NumSpin.h"
#include "OutEQControls.h"
#include "MCUPreset_Load_Save_Dlg.h"
#include "edit/PresetEdit.h"
#include "records/RequestFlags.h"
#include "SaveDlg.h"
#include "TARNEX.h"
#include "myPushButton.h"

#include <QLabel>
#include <QLineEdit>

class TestPresetBar : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unlinkedSlotsAndClick();
    void rightPressDeletesFocusedSlot();
    void lockedBarRefusesAndLockClosesDialog();
    void closeButtonDeletesDialogLater();
    void nameDialogLimits_data();
    void nameDialogLimits();
    void recallStoreDeleteOnDevice();
    void editSentAfterRecallUnmarksTheSlot();

private:
    SimDevice *device() { return HidSimulator::install()->device(0); }
    MCUPresetDlg *bar() { return m_w->presetBar(); }
    MCUPreset_Load_Save_Dlg *openSlots(bool load);
};

void TestPresetBar::init()
{
    openWindow();
}

void TestPresetBar::cleanup()
{
    closeWindow();
}

MCUPreset_Load_Save_Dlg *TestPresetBar::openSlots(bool load)
{
    auto *button = bar()->findChild<QPushButton *>(load ? "QB_Read_MCUPreset" : "QB_Write_MCUPreset");
    QTest::mouseClick(button, Qt::LeftButton);
    MCUPreset_Load_Save_Dlg *dlg = bar()->presetDialog();
    if (dlg && !QTest::qWaitForWindowExposed(dlg))
        qWarning("the slot dialog was not shown");
    return dlg;
}

void TestPresetBar::unlinkedSlotsAndClick()
{
    std::memcpy(g_StoredPresets[0].name, "Rock", 5);
    g_CurSys.b[kSysPresetNo] = 1;
    QPointer<MCUPreset_Load_Save_Dlg> dlg = openSlots(true);
    QVERIFY(dlg);
    QCOMPARE(dlg->mode(), int(kPresetLoad));
    QCOMPARE(dlg->windowTitle(), QStringLiteral("加载机器预置场景"));
    QVERIFY(dlg->windowFlags() & Qt::FramelessWindowHint);
    for (int i = 0; i < 6; ++i) {
        // Without a link: the prefix and the number, nothing marked.
        QCOMPARE(dlg->slotButtons().at(i)->normalText(), QStringLiteral("预置%1").arg(i + 1));
        QVERIFY(!dlg->slotButtons().at(i)->isSelected());
    }
    QTest::mouseClick(dlg->slotButtons().at(0), Qt::LeftButton);
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList({"未连接设备！"}));
    QVERIFY(!g_BulkRequest && !g_RecallPresetRequest);
    QCOMPARE(g_DevicePresetNo, 0);

    // The other button replaces the dialog; modes other than load and save
    // have no title and ignore clicks.
    MCUPreset_Load_Save_Dlg *save = openSlots(false);
    QVERIFY(save && save != dlg);
    QCOMPARE(save->windowTitle(), QStringLiteral("另存为机器预置场景"));
    QVERIFY(waitUntil([&] { return dlg.isNull(); }));
    save->setMode(3);
    QVERIFY(save->windowTitle().isEmpty());
}

void TestPresetBar::rightPressDeletesFocusedSlot()
{
    MCUPreset_Load_Save_Dlg *dlg = openSlots(false);
    QVERIFY(dlg);
    // No slot focused: a right press on the background does nothing.
    QTest::mouseClick(dlg, Qt::RightButton, {}, QPoint(5, 195));
    deliverPosted();
    QVERIFY(m_catcher.messages.isEmpty());

    // A left click on slot 4 focuses it (and says there is no link); a
    // right press on the background then asks to delete preset 4, and the
    // confirmed delete finds no device.
    QTest::mouseClick(dlg->slotButtons().at(3), Qt::LeftButton);
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(dlg->focusWidget(), dlg->slotButtons().at(3));
    m_catcher.clear();
    QTest::mouseClick(dlg, Qt::RightButton, {}, QPoint(5, 195));
    QVERIFY(m_catcher.waitFor(2));
    QCOMPARE(m_catcher.texts(), QStringList({"是否删除第4组预置场景？", "未找到设备！"}));
    QCOMPARE(m_catcher.messages.at(0).autoCloseMs, 0);
    QCOMPARE(g_DeletePresetRequest, 0);

    // A right press on a slot focuses and deletes that slot.
    m_catcher.clear();
    QTest::mouseClick(dlg->slotButtons().at(1), Qt::RightButton);
    QVERIFY(m_catcher.waitFor(2));
    QCOMPARE(m_catcher.texts().first(), QStringLiteral("是否删除第2组预置场景？"));
}

void TestPresetBar::lockedBarRefusesAndLockClosesDialog()
{
    QPointer<MCUPreset_Load_Save_Dlg> dlg = openSlots(true);
    QVERIFY(dlg);
    setLockMarker(true);
    m_w->refreshChannelData(false);
    QVERIFY(bar()->isPaneLocked());
    QVERIFY(!bar()->presetDialog());
    QVERIFY(waitUntil([&] { return dlg.isNull(); }));

    // The buttons take no click while locked; reached anyway, they refuse.
    QTest::mouseClick(bar()->findChild<QPushButton *>("QB_Read_MCUPreset"), Qt::LeftButton);
    deliverPosted();
    QVERIFY(m_catcher.messages.isEmpty());
    bar()->on_QB_Write_MCUPreset_clicked();
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList({"数据已加密!"}));
    QVERIFY(!bar()->presetDialog());
    setLockMarker(false);
    m_w->refreshChannelData(false);
    QVERIFY(!bar()->isPaneLocked());
}

void TestPresetBar::closeButtonDeletesDialogLater()
{
    QPointer<MCUPreset_Load_Save_Dlg> dlg = openSlots(true);
    QVERIFY(dlg);
    QTest::mouseClick(dlg->findChild<QPushButton *>("QB_CloseDlg"), Qt::LeftButton);
    QVERIFY(!bar()->presetDialog());
    QVERIFY(waitUntil([&] { return dlg.isNull(); }));
}

void TestPresetBar::nameDialogLimits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain") << "Bass" << "Bass" << "";
    QTest::newRow("cut at 13 bytes") << "ABCDEFGHIJKLMNO" << "ABCDEFGHIJKLM" << "";
    // A two-byte character that would cross the limit is dropped whole.
    QTest::newRow("chinese, cut whole") << "ABCDE一二三四五" << "ABCDE一二三四" << "";
    QTest::newRow("blanks only") << "   " << "   " << "名称不能为空！";
}

void TestPresetBar::nameDialogLimits()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    std::memcpy(g_StoredPresets[1].name, "Old", 4);
    SaveDlg dlg;
    dlg.setPresetNumber(2);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("序号:2"));
    auto *edit = dlg.findChild<QLineEdit *>("QEdit_Name");
    QCOMPARE(edit->text(), QStringLiteral("Old"));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    edit->clear();
    edit->setFocus();
    typeText(edit, typed);
    QCOMPARE(edit->text(), shown);

    std::memset(g_PresetNameBuf, 0x55, sizeof g_PresetNameBuf);
    QTest::keyClick(edit, Qt::Key_Return);
    if (message.isEmpty()) {
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.acceptedName(), shown);
        QByteArray expected = toGbk(shown);
        expected.append(QByteArray(16 - expected.size(), '\0'));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_PresetNameBuf), 16), expected);
    } else {
        QVERIFY(m_catcher.waitFor(1));
        QCOMPARE(m_catcher.texts(), QStringList({message}));
        QVERIFY(dlg.isVisible());
        QCOMPARE(int(g_PresetNameBuf[0]), 0x55);
    }
}

void TestPresetBar::recallStoreDeleteOnDevice()
{
    // The device holds presets 1 and 2 with their own outputs.
    QByteArray rock = device()->output(0, 0);
    OutputRecord r;
    std::memcpy(&r, rock.constData(), sizeof r);
    r.main.setGain(321);
    device()->setOutput(1, 0, QByteArray(reinterpret_cast<const char *>(&r), sizeof r));
    device()->setName(1, QByteArray("Rock"));
    device()->setName(2, QByteArray("Jazz"));
    device()->setSysByte(kSysPresetNo, 2);
    QVERIFY(connectAndRead(m_w));

    MCUPreset_Load_Save_Dlg *dlg = openSlots(true);
    QVERIFY(dlg);
    QCOMPARE(dlg->slotButtons().at(0)->normalText(), QStringLiteral("Rock"));
    QCOMPARE(dlg->slotButtons().at(2)->normalText(), QStringLiteral("预置3"));
    QVERIFY(dlg->slotButtons().at(1)->isSelected());

    // Recall preset 1: the device is asked for its six outputs, which become
    // the current data; the bar marks slot 1, also after a refresh.
    device()->clearLog();
    QTest::mouseClick(dlg->slotButtons().at(0), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return framesOf(device(), kFrameRead, kClassOutput, 1).size() == 6; }));
    QVERIFY(waitUntil([] {
        QMutexLocker lock(&g_ModelMutex);
        return g_CurData.out[0].main.gain() == 321;
    }));
    QVERIFY(waitUntil([this] { return !m_w->loadDialog()->isVisible(); }));
    QCOMPARE(int(g_CurSys.b[kSysPresetNo]), 1);
    m_w->refreshChannelData(false);
    QVERIFY(dlg->slotButtons().at(0)->isSelected());
    QVERIFY(!dlg->slotButtons().at(1)->isSelected());
    QCOMPARE(m_w->findChild<QLabel *>("QLabel_CurEffName")->text(), QStringLiteral("当前音效：Rock"));

    // A reopened dialog marks the recalled preset too.
    dlg = openSlots(false);
    QVERIFY(dlg->slotButtons().at(0)->isSelected());

    // Store as preset 3 under a Chinese name: the name dialog asks, the
    // device gets the name and the outputs last sent under number 3.
    device()->clearLog();
    const QString name = QStringLiteral("我的低音");
    whenShown<SaveDlg>([&](SaveDlg *save) {
        // Return is a shortcut of the dialog's window: it acts once that
        // window is the active one, which a slow run reaches later.
        if (!QTest::qWaitForWindowActive(save))
            qWarning("the name dialog did not become active");
        auto *edit = save->findChild<QLineEdit *>("QEdit_Name");
        edit->clear();
        typeText(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::mouseClick(dlg->slotButtons().at(2), Qt::LeftButton);
    QCOMPARE(dlg->slotButtons().at(2)->normalText(), name);
    QVERIFY(dlg->slotButtons().at(2)->isSelected());
    QVERIFY(waitUntil([&] { return framesOf(device(), kFrameWrite, kClassOutput, 3).size() == 6; }));
    QVERIFY(waitUntil([this] { return !m_w->loadDialog()->isVisible(); }));
    QCOMPARE(nameFromBytes(device()->name(3)), name);
    QCOMPARE(nameFromBytes(device()->name(0)), name);
    {
        QMutexLocker lock(&g_ModelMutex);
        for (int o = 0; o < kOutputCount; ++o)
            QCOMPARE(device()->output(3, o),
                     QByteArray(reinterpret_cast<const char *>(&g_SentData.out[o]), sizeof(OutputRecord)));
    }
    QCOMPARE(int(g_CurSys.b[kSysPresetNo]), 3);

    // Delete preset 3 with a right click on its slot: the device's preset
    // loses its name; the current data keep theirs until the next edit.
    device()->clearLog();
    QTest::mouseClick(dlg->slotButtons().at(2), Qt::RightButton);
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList({"是否删除第3组预置场景？"}));
    QVERIFY(waitUntil([&] { return nameFromBytes(device()->name(3)).isEmpty(); }));
    QCOMPARE(framesOf(device(), kFrameWrite, kClassSys, 3, kSysName).size(), 1);
    QCOMPARE(dlg->slotButtons().at(2)->normalText(), QStringLiteral("预置3"));
    QTRY_VERIFY(!dlg->slotButtons().at(2)->isSelected());
    QVERIFY(g_DataEdited);
    QCOMPARE(nameFromBytes(g_CurData.name, 16), name);
    QCOMPARE(m_catcher.messages.size(), 1);
}

// A recalled preset without a name: the first EQ edit sent renames the data
// "Custom" and makes them no preset, and the open slot dialog stops marking
// the slot.
void TestPresetBar::editSentAfterRecallUnmarksTheSlot()
{
    device()->setName(2, QByteArray());
    QVERIFY(connectAndRead(m_w));
    MCUPreset_Load_Save_Dlg *dlg = openSlots(true);
    QVERIFY(dlg);
    clickAt(dlg, windowPoint(dlg->slotButtons().at(1)));
    QVERIFY(waitUntil([this] { return framesOf(device(), kFrameRead, kClassOutput, 2).size() == 6; }));
    QVERIFY(waitUntil([this] { return !m_w->loadDialog()->isVisible(); }));
    QVERIFY(dlg->slotButtons().at(1)->isSelected());
    QCOMPARE(int(g_CurSys.b[kSysPresetNo]), 2);

    // The gain of band 1 typed on the main window.
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    NumSpin *gain = m_w->eqColumn(0)->gainSpin();
    clickAt(m_w, windowPoint(gain->findChild<QLineEdit *>()));
    QVERIFY(waitUntil([gain] { return gain->hasFocus(); }));
    QTest::keyClick(m_w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    for (const char c : QByteArray("3"))
        QTest::keyClick(m_w->windowHandle(), c);
    QTest::keyClick(m_w->windowHandle(), Qt::Key_Return);
    QVERIFY(waitUntil([this] { return nameFromBytes(device()->name(0)) == QStringLiteral("Custom"); }));
    QVERIFY(waitUntil([this] { return !m_w->loadDialog()->isVisible(); }));
    deliverPosted();
    QCOMPARE(int(g_CurSys.b[kSysPresetNo]), 0);
    for (myPushButton *slot : dlg->slotButtons())
        QVERIFY2(!slot->isSelected(), qPrintable(slot->objectName()));
    QCOMPARE(m_w->findChild<QLabel *>("QLabel_CurEffName")->text(), QStringLiteral("当前音效：自定义"));
}

VX_TEST_MAIN(TestPresetBar, programStart())
#include "tst_presetbar.moc"
