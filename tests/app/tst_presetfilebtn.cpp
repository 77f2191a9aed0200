// The preset-file menu against the simulated processor: scene and
// whole-machine files opened and saved through the real file dialogs, with
// the frames and progress numbers of their transfers, the name taken from
// the file, a refused file, cancelled dialogs and the remembered folder.

#include "tst_windowsuite.h"
#include "tst_presetsupport.h"

#include "records/Conversions.h"
#include "link/DataCommunication.h"
#include "files/PresetFile.h"
#include "PresetFileBtn.h"
#include "records/RequestFlags.h"
#include "TARNEX.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>

class TestPresetFileBtn : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuAndLinkedEntries();
    void sceneWithoutLink();
    void sceneOnDevice();
    void wholeMachineSaveAndOpen();
    void refusedFile_data();
    void refusedFile();
    void cancelledDialogs();
    void missingFolderFallsBack_data();
    void missingFolderFallsBack();

private:
    SimDevice *device() { return HidSimulator::install()->device(0); }
    PresetFileBtn *button() { return m_w->findChild<PresetFileBtn *>("QB_File_Menu"); }
    QString effectName() { return m_w->findChild<QLabel *>("QLabel_CurEffName")->text(); }
    // From now on until the next call or the end of the test, every file
    // dialog chooses path (or is cancelled when path is empty).
    void answerFileDialog(const QString &path, bool *ran = nullptr);
    // Picks an entry of the menu with the mouse.
    void pickFromMenu(QAction *action);
    // Ctrl+key on the main window, made active again after earlier dialogs.
    void pressShortcut(Qt::Key key)
    {
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w));
        QTest::keyClick(m_w, key, Qt::ControlModifier);
    }
    bool waitLoadingDone() { return waitUntil([this] { return !m_w->loadDialog()->isVisible(); }); }

    QTemporaryDir m_dir;
    std::unique_ptr<DialogAnswerer<QFileDialog>> m_fileAnswer;
};

void TestPresetFileBtn::init()
{
    openWindow();
}

void TestPresetFileBtn::cleanup()
{
    m_fileAnswer.reset();
    closeWindow();
}

void TestPresetFileBtn::answerFileDialog(const QString &path, bool *ran)
{
    m_fileAnswer = std::make_unique<DialogAnswerer<QFileDialog>>([path, ran](QFileDialog *dlg) {
        if (ran)
            *ran = true;
        chooseFile(dlg, path);
    });
}

void TestPresetFileBtn::pickFromMenu(QAction *action)
{
    // Made active again after earlier dialogs first: a window activated
    // while the menu is open would close it.
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    whenShown<QMenu>([action](QMenu *menu) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    });
    QTest::mouseClick(button(), Qt::LeftButton);
}

void TestPresetFileBtn::menuAndLinkedEntries()
{
    PresetFileBtn *b = button();
    QCOMPARE(b->menu()->actions(), QList<QAction *>({b->sceneOpenAction(), b->sceneSaveAction(),
                                                     b->wholeOpenAction(), b->wholeSaveAction()}));
    QCOMPARE(b->sceneOpenAction()->text(), QStringLiteral("加载 电脑上场景文件"));
    QCOMPARE(b->sceneSaveAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QVERIFY(!b->wholeOpenAction()->isEnabled());
    QVERIFY(!b->wholeSaveAction()->isEnabled());
    QVERIFY(b->sceneOpenAction()->isEnabled());
    QVERIFY(connectAndRead(m_w));
    QVERIFY(b->wholeOpenAction()->isEnabled() && b->wholeSaveAction()->isEnabled());
    m_w->SLOT_USB_UnLink(false);
    QVERIFY(!b->wholeOpenAction()->isEnabled() && !b->wholeSaveAction()->isEnabled());
}

void TestPresetFileBtn::sceneWithoutLink()
{
    // Ctrl+S saves, Ctrl+O opens: the data come back with the file's own
    // name and no request is raised.
    storeName(g_CurData.name, 16, QStringLiteral("Mine"));
    g_CurData.out[2].main.setGain(432);
    const QString path = m_dir.filePath(QStringLiteral("Bass Boost.ezqg"));
    answerFileDialog(path);
    pressShortcut(Qt::Key_S);
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList({"保存场景成功！"}));
    QVERIFY(QFile::exists(path));
    QCOMPARE(button()->lastFolder(), m_dir.path());
    QCOMPARE(QSettings(g_OrgName, QStringLiteral("PC_File")).value("Preset_Path").toString(), m_dir.path());

    g_CurData.out[2].main.setGain(100);
    m_catcher.clear();
    answerFileDialog(path);
    pressShortcut(Qt::Key_O);
    QVERIFY(waitUntil([] { return g_CurData.out[2].main.gain() == 432; }));
    QCOMPARE(nameFromBytes(g_CurData.name, 16), QStringLiteral("Mine"));
    QVERIFY(!g_BulkRequest && !g_SendCurrentRequest && !g_SendNameRequest);
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestPresetFileBtn::sceneOnDevice()
{
    QVERIFY(connectAndRead(m_w));
    // A scene saved while linked names the data after the file (the
    // extension given when typed without one) and sends the name.
    answerFileDialog(m_dir.filePath(QStringLiteral("一二三四五六七八")));
    pressShortcut(Qt::Key_S);
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList({"保存场景成功！"}));
    const QString saved = m_dir.filePath(QStringLiteral("一二三四五六七八.ezqg"));
    QVERIFY(QFile::exists(saved));
    QVERIFY(waitUntil([this] { return nameFromBytes(device()->name(0)) == QStringLiteral("一二三四五六"); }));
    QCOMPARE(effectName(), QStringLiteral("当前音效：一二三四五六"));

    // Opened again after a change: the whole current data go to the device
    // under the loading dialog, numbered 1.. in order.
    QFile::copy(saved, m_dir.filePath(QStringLiteral("Bass Boost.ezqg")));
    g_CurData.out[1].main.setGain(5);
    device()->clearLog();
    LoadingWatch loading(m_w);
    answerFileDialog(m_dir.filePath(QStringLiteral("Bass Boost.ezqg")));
    pressShortcut(Qt::Key_O);
    QVERIFY(waitUntil([this] { return framesOf(device(), kFrameWrite, kClassOutput, 0).size() >= 6; }));
    QVERIFY(loading.done());
    const int total = m_w->dataThread()->progressTotal();
    QVERIFY(total >= 7);
    QCOMPARE(m_w->loadDialog()->maxRange(), total);
    QVERIFY(waitUntil([this] { return nameFromBytes(device()->name(0)) == QStringLiteral("Bass Boost"); }));
    QCOMPARE(device()->output(0, 1), QByteArray(reinterpret_cast<const char *>(&g_CurData.out[1]), 296));
    QCOMPARE(effectName(), QStringLiteral("当前音效：Bass Boost"));
    QCOMPARE(m_catcher.messages.size(), 1);
}

void TestPresetFileBtn::wholeMachineSaveAndOpen()
{
    device()->setName(4, QByteArray("Club"));
    QVERIFY(connectAndRead(m_w));
    // Saving first reads the six stored presets from the device.
    const QString path = m_dir.filePath(QStringLiteral("Car.ezqf"));
    device()->clearLog();
    answerFileDialog(path);
    pickFromMenu(button()->wholeSaveAction());
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList({"保存整机场景成功！"}));
    QCOMPARE(framesOf(device(), kFrameRead, kClassOutput).size(), 36);
    QCOMPARE(button()->wholeMachinePath(), path);
    QVERIFY(QFile::exists(path));
    QVERIFY(waitUntil([this] { return nameFromBytes(device()->name(0)) == QStringLiteral("Car"); }));

    // Something changes, on the device too; opening the file sends it all
    // back: system items, current data and the six presets.
    g_CurData.out[0].main.setGain(7);
    device()->setName(4, QByteArray("Gone"));
    device()->clearLog();
    m_catcher.clear();
    LoadingWatch loading(m_w);
    answerFileDialog(path);
    pickFromMenu(button()->wholeOpenAction());
    QVERIFY(waitUntil([this] { return framesOf(device(), kFrameWrite, kClassOutput).size() >= 42; }));
    QVERIFY(loading.done());
    QCOMPARE(m_w->loadDialog()->maxRange(), m_w->dataThread()->progressTotal());
    QVERIFY(waitUntil([this] { return nameFromBytes(device()->name(4)) == QStringLiteral("Club"); }));
    QVERIFY(g_CurData.out[0].main.gain() != 7);
    QCOMPARE(effectName(), QStringLiteral("当前音效：Car"));
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestPresetFileBtn::refusedFile_data()
{
    QTest::addColumn<bool>("whole");
    QTest::newRow("scene") << false;
    QTest::newRow("whole machine") << true;
}

void TestPresetFileBtn::refusedFile()
{
    QFETCH(bool, whole);
    QVERIFY(connectAndRead(m_w));
    const QString path = m_dir.filePath(whole ? QStringLiteral("bad.ezqf") : QStringLiteral("bad.ezqg"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(PresetFile::scramble("{\"not\": \"a preset\"}"));
    f.close();
    const PresetData before = g_CurData;
    device()->clearLog();
    answerFileDialog(path);
    if (whole)
        pickFromMenu(button()->wholeOpenAction());
    else
        pressShortcut(Qt::Key_O);
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList({whole ? "加载整机场景错误！" : "场景文件错误！"}));
    QVERIFY(!g_BulkRequest);
    QCOMPARE(std::memcmp(&before, &g_CurData, sizeof before), 0);
    QVERIFY(linkWentIdle());
    QVERIFY(framesOf(device(), kFrameWrite, kClassOutput).isEmpty());
    QVERIFY(framesOf(device(), kFrameWrite, kClassSys).isEmpty());
}

void TestPresetFileBtn::cancelledDialogs()
{
    QVERIFY(connectAndRead(m_w));
    const QString path = m_dir.filePath(QStringLiteral("First.ezqf"));
    answerFileDialog(path);
    pickFromMenu(button()->wholeSaveAction());
    QVERIFY(m_catcher.waitFor(1));
    m_catcher.clear();
    const QString folder = button()->lastFolder();

    // Cancelled: nothing read, loaded or saved; the earlier path stays.
    device()->clearLog();
    bool ran = false;
    answerFileDialog(QString(), &ran);
    pickFromMenu(button()->wholeSaveAction());
    QVERIFY(ran);
    QCOMPARE(button()->wholeMachinePath(), path);
    ran = false;
    answerFileDialog(QString(), &ran);
    pressShortcut(Qt::Key_O);
    QVERIFY(ran);
    QVERIFY(linkWentIdle());
    QVERIFY(framesOf(device(), kFrameRead, kClassOutput).isEmpty());
    QVERIFY(!g_BulkRequest && !g_ReadAllPresetsRequest);
    QCOMPARE(button()->lastFolder(), folder);
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestPresetFileBtn::missingFolderFallsBack_data()
{
    QTest::addColumn<bool>("stored"); // a folder that is gone, or none at all
    QTest::newRow("stored folder gone") << true;
    QTest::newRow("no folder stored") << false;
}

void TestPresetFileBtn::missingFolderFallsBack()
{
    QFETCH(bool, stored);
    PrivateHome home;
    delete m_w;
    QSettings settings(g_OrgName, QStringLiteral("PC_File"));
    if (stored)
        settings.setValue("Preset_Path", m_dir.filePath("gone"));
    else
        settings.remove("Preset_Path");
    settings.sync();
    m_w = new TARNEX;
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w));
    QCOMPARE(button()->lastFolder(), home.documentsFolder());
    // The dialog starts there; the fallback is not written back.
    QString startFolder;
    bool ran = false;
    whenShown<QFileDialog>(
        [&](QFileDialog *dlg) {
            startFolder = dlg->directory().absolutePath();
            dlg->reject();
        },
        &ran);
    pressShortcut(Qt::Key_O);
    QVERIFY(ran);
    QCOMPARE(startFolder, home.documentsFolder());
    QCOMPARE(QSettings(g_OrgName, QStringLiteral("PC_File")).value("Preset_Path").toString(),
             stored ? m_dir.filePath("gone") : QString());
}

VX_TEST_MAIN(TestPresetFileBtn, programStart())
#include "tst_presetfilebtn.moc"
