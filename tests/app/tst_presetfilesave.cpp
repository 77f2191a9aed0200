// Saving preset files through the preset-file menu against the simulated
// processor when the save cannot work: a full disk and a read-only folder
// show the failure and keep the old file, and locked data are not saved at
// all.

#include "tst_windowsuite.h"
#include "tst_presetsupport.h"

#include "tst_failingfolder.h"

#include "records/DeviceData.h"
#include "PresetFileBtn.h"
#include "records/RequestFlags.h"
#include "TARNEX.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {

// While it lives: every file dialog that shows chooses path, and the
// question whether to replace an existing file is answered yes.
class FileDialogAnswerer
{
public:
    explicit FileDialogAnswerer(const QString &path)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, path] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                if (auto *dlg = qobject_cast<QFileDialog *>(w)) {
                    if (m_answered.contains(dlg))
                        continue;
                    m_answered.append(dlg);
                    dlg->selectFile(path);
                    QMetaObject::invokeMethod(dlg, "accept", Qt::QueuedConnection);
                } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
                    if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                        QMetaObject::invokeMethod(yes, "click", Qt::QueuedConnection);
                }
            }
        });
        m_timer.start(10);
    }

    int dialogsShown() const { return m_answered.size(); }

private:
    QTimer m_timer;
    QList<QPointer<QFileDialog>> m_answered;
};

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPresetFileSave : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void failedSaveShowsFailure_data();
    void failedSaveShowsFailure();
    void lockedDataAreNotSaved_data();
    void lockedDataAreNotSaved();
    void wholeSaveCutByLostLink();

private:
    PresetFileBtn *button() { return m_w->findChild<PresetFileBtn *>("QB_File_Menu"); }
    // Picks an entry of the preset-file menu with the mouse; false when it
    // never triggered. A menu that opens while the window system is still
    // moving the activation (after a dialog closed) closes again at once;
    // the user then clicks again.
    bool pickFromMenu(QAction *action)
    {
        bool triggered = false;
        const auto seen = connect(action, &QAction::triggered, [&triggered] { triggered = true; });
        for (int attempt = 0; attempt < 5 && !triggered; ++attempt) {
            withMenu([this] { QTest::mouseClick(button(), Qt::LeftButton); },
                     [action](QMenu *menu) {
                         QTest::mouseClick(menu, Qt::LeftButton, {},
                                           menu->actionGeometry(action).center());
                     });
        }
        disconnect(seen);
        return triggered;
    }
    // Saves through the menu to path (a whole machine or a scene); the
    // message it ends with.
    QString saveThroughMenu(bool whole, const QString &path)
    {
        m_catcher.clear();
        FileDialogAnswerer answer(path);
        if (!pickFromMenu(whole ? button()->wholeSaveAction() : button()->sceneSaveAction())
            || !m_catcher.waitFor(1, 15000))
            return QString();
        return m_catcher.texts().join('|');
    }

    QTemporaryDir m_dir;
};

void TestPresetFileSave::init()
{
    openWindow();
}

void TestPresetFileSave::cleanup()
{
    closeWindow();
}

void TestPresetFileSave::failedSaveShowsFailure_data()
{
    QTest::addColumn<bool>("whole");
    QTest::addColumn<int>("kind");
    for (const bool whole : {false, true}) {
        const char *name = whole ? "whole machine" : "scene";
        QTest::addRow("%s, disk full", name) << whole << int(FailingFolder::Full);
        QTest::addRow("%s, read-only folder", name) << whole << int(FailingFolder::ReadOnly);
    }
}

void TestPresetFileSave::failedSaveShowsFailure()
{
    QFETCH(bool, whole);
    QFETCH(int, kind);
    QVERIFY(connectRock(m_w));
    const QString folderPath = m_dir.filePath(QString(QTest::currentDataTag()).replace(' ', '_'));
    FailingFolder folder(folderPath);
    const QString name = whole ? QStringLiteral("Car.ezqf") : QStringLiteral("Car.ezqg");
    const QString path = QDir(folderPath).filePath(name);
    QCOMPARE(saveThroughMenu(whole, path),
             whole ? QStringLiteral("保存整机场景成功！") : QStringLiteral("保存场景成功！"));
    const QByteArray old = fileBytes(path);
    QVERIFY(old.size() > qint64(FailingFolder::kFileSizeLimit));

    g_CurData.out[1].main.setGain(5);
    if (!folder.arm(FailingFolder::Kind(kind)))
        QSKIP("root ignores folder permissions and no file system could be mounted");
    const QString shown = saveThroughMenu(whole, path);
    folder.disarm();
    QCOMPARE(shown,
             whole ? QStringLiteral("保存整机场景错误！")
                   : QStringLiteral("另存为电脑上场景保存错误！"));
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(folder.files(), QStringList({name}));
}

void TestPresetFileSave::lockedDataAreNotSaved_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("scene, menu") << "scene";
    QTest::newRow("scene, Ctrl+S") << "ctrl+s";
    QTest::newRow("whole machine, menu") << "whole";
    QTest::newRow("whole machine, read asked for before the lock") << "pending";
}

// Locked data carry the lock's password: no save starts, no file dialog
// shows, no stored preset is read and no file is written.
void TestPresetFileSave::lockedDataAreNotSaved()
{
    QFETCH(QString, how);
    const QString path =
        m_dir.filePath(how + (how == "scene" || how == "ctrl+s" ? ".ezqg" : ".ezqf"));
    QByteArray before;
    if (how == "pending") {
        // A whole-machine save was confirmed while unlocked; the data are
        // locked when the link reports the read done.
        QVERIFY(connectRock(m_w));
        QCOMPARE(saveThroughMenu(true, path), QStringLiteral("保存整机场景成功！"));
        before = fileBytes(path);
        m_w->SLOT_USB_UnLink(false);
    }
    simDevice()->lock("Ab12Cd");
    // Named anew, so that the wait ends with this read, not an earlier one.
    QVERIFY(connectAndRead(m_w));
    QVERIFY(waitUntil([] { return g_Locked; }));
    simDevice()->clearLog();

    m_catcher.clear();
    FileDialogAnswerer answer(path);
    if (how == "scene") {
        QVERIFY(pickFromMenu(button()->sceneSaveAction()));
    } else if (how == "ctrl+s") {
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w));
        QTest::keyClick(m_w, Qt::Key_S, Qt::ControlModifier);
    } else if (how == "whole") {
        QVERIFY(pickFromMenu(button()->wholeSaveAction()));
    } else {
        QCOMPARE(button()->wholeMachinePath(), path);
        button()->SaveAllPresetFile(); // as the link's readOutAllData
    }
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList({"数据已加密!"}));
    QCOMPARE(answer.dialogsShown(), 0);
    QVERIFY(!g_ReadAllPresetsRequest);
    QVERIFY(framesOf(simDevice(), kFrameRead, kClassOutput).isEmpty());
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(QFileInfo::exists(path), how == "pending");
}

// The processor goes while the link reads its stored presets: nothing is
// written, and besides the lost link the user hears that the save did not
// happen. The next link does not write the file later.
void TestPresetFileSave::wholeSaveCutByLostLink()
{
    QVERIFY(connectRock(m_w));
    const QString path = m_dir.filePath(QStringLiteral("Cut.ezqf"));
    simDevice()->addFault(SimFaultRule(SimFault::Vanish)
                              .onType(kFrameRead)
                              .onClass(kClassOutput)
                              .after(10)
                              .times(1));
    m_catcher.clear();
    {
        FileDialogAnswerer answer(path);
        QVERIFY(pickFromMenu(button()->wholeSaveAction()));
        QVERIFY(m_catcher.waitFor(2));
    }
    QCOMPARE(m_catcher.texts(), QStringList({"USB连接已断开！", "保存整机场景错误！"}));
    QCOMPARE(m_catcher.messages.at(1).kind, int(kMsgError));
    QCOMPARE(m_catcher.messages.at(1).autoCloseMs, 2200);
    QVERIFY(!QFile::exists(path));

    // Back again: its arrival links and reads; nothing more is saved.
    simDevice()->clearFaults();
    simDevice()->clearLog();
    simDevice()->reattach();
    QVERIFY(waitUntil([] { return g_Linked.load(); }));
    QVERIFY(linkWentIdle());
    deliverPosted();
    QCOMPARE(m_catcher.messages.size(), 2);
    QVERIFY(!QFile::exists(path));
    QVERIFY(framesOf(simDevice(), kFrameRead, kClassOutput, 1).isEmpty());
}

VX_TEST_MAIN(TestPresetFileSave, programStart())
#include "tst_presetfilesave.moc"
