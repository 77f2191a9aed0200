// The options menu of the main window with real clicks: its entries in both
// languages, the language switch and its stored id, the factory-reset
// question (no, yes without a device, yes with one: the reset 200 ms later
// reaches the simulated processor), and the entries that open dialogs, the
// firmware update through to its progress window.

#include "tst_windowsuite.h"
#include "tst_presetsupport.h"

#include "AboutDlg.h"
#include "AdvDlg.h"
#include "link/DataCommunication.h"
#include "DefaultSourceDlg.h"
#include "protocol/FirmwareImage.h"
#include "OptionsMenuBtn.h"
#include "records/RequestFlags.h"
#include "SetLanguage.h"
#include "TARNEX.h"
#include "UpgradeDlg.h"
#include "UpgradeProcessDlg.h"
#include "myPushButton.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <memory>

class TestOptionsMenu : public WindowSuite
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void entries_data();
    void entries();
    void languageSwitchTwice();
    void languageKeptWhenTheTranslationFails();
    void factoryReset_data();
    void factoryReset();
    void entryOpensItsDialog_data();
    void entryOpensItsDialog();
    void firmwareUpdateToProgressWindow();
    void unconnectedSlotsRefuseLockedData();

private:
    OptionsMenuBtn *button() { return m_w->findChild<OptionsMenuBtn *>("QB_Option_Menu"); }
    SimDevice *device() { return HidSimulator::install()->device(0); }
    // Clicks the button and, once the menu shows, the entry. The main window
    // is made active first: a window activated while the menu is open would
    // close it.
    void pick(QAction *action)
    {
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w));
        whenShown<QMenu>([action](QMenu *menu) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        });
        QTest::mouseClick(button(), Qt::LeftButton);
    }
    static void setLanguage(int id)
    {
        g_LanguageId = id;
        SetLanguage::getInstance()->setLanguage(id);
    }
    QStringList entryTexts()
    {
        QStringList t;
        for (QAction *a : button()->menu()->actions())
            t << a->text();
        return t;
    }

    QTemporaryDir m_home;
};

void TestOptionsMenu::initTestCase()
{
    // The factory file goes to a Documents folder of this test's own.
    qputenv("HOME", m_home.path().toLocal8Bit());
}

void TestOptionsMenu::init()
{
    setLanguage(kLanguageChinese);
    openWindow();
}

void TestOptionsMenu::cleanup()
{
    closeWindow();
    resetFirmwareImage();
    setLanguage(kLanguageChinese);
}

void TestOptionsMenu::entries_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("Chinese") << int(kLanguageChinese)
                             << QStringList({"English", "固件更新", "恢复出厂设置", "开机默认音源", "关于"});
    QTest::newRow("English") << int(kLanguageEnglish)
                             << QStringList({"中文", "Firmware update", "Restore factory settings",
                                             "Boot default source", "About"});
}

void TestOptionsMenu::entries()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    setLanguage(language);
    OptionsMenuBtn *b = button();
    QCOMPARE(b->menu()->actions(),
             QList<QAction *>({b->languageAction(), b->upgradeAction(), b->factoryResetAction(),
                               b->defaultSourceAction(), b->aboutAction()}));
    QCOMPARE(entryTexts(), texts);
}

void TestOptionsMenu::languageSwitchTwice()
{
    auto *link = m_w->findChild<myPushButton *>("QBtn_LinkUSB");
    QCOMPARE(link->normalText(), QStringLiteral("未连接"));

    pick(button()->languageAction());
    QCOMPARE(g_LanguageId, int(kLanguageEnglish));
    QCOMPARE(SetLanguage::getInstance()->currentId(), int(kLanguageEnglish));
    QCOMPARE(QSettings(g_OrgName, "Setting").value("Lang").toInt(), int(kLanguageEnglish));
    QCOMPARE(entryTexts().first(), QStringLiteral("中文"));
    // The whole window followed, not only the menu.
    QCOMPARE(link->normalText(), QStringLiteral("Not connect"));

    pick(button()->languageAction());
    QCOMPARE(g_LanguageId, int(kLanguageChinese));
    QCOMPARE(QSettings(g_OrgName, "Setting").value("Lang").toInt(), int(kLanguageChinese));
    QCOMPARE(entryTexts().first(), QStringLiteral("English"));
    QCOMPARE(link->normalText(), QStringLiteral("未连接"));
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestOptionsMenu::languageKeptWhenTheTranslationFails()
{
    // Without the embedded translation the switch to English fails: the
    // interface stays Chinese and neither the id nor the setting moves.
    QSettings(g_OrgName, "Setting").remove("Lang");
    Q_CLEANUP_RESOURCE(language);
    struct Restore {
        ~Restore() { Q_INIT_RESOURCE(language); }
    } restore;
    pick(button()->languageAction());
    QCOMPARE(g_LanguageId, int(kLanguageChinese));
    QCOMPARE(SetLanguage::getInstance()->currentId(), int(kLanguageChinese));
    QVERIFY(!QSettings(g_OrgName, "Setting").contains("Lang"));
    QCOMPARE(entryTexts().first(), QStringLiteral("English"));
}

void TestOptionsMenu::factoryReset_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("unlinkBeforeReset");
    QTest::addColumn<QStringList>("later");     // messages after the question
    QTest::addColumn<bool>("reset");
    QTest::newRow("no, unlinked") << false << false << false << QStringList() << false;
    QTest::newRow("no, linked") << true << false << false << QStringList() << false;
    QTest::newRow("yes, unlinked") << false << true << false << QStringList({"未找到设备！"}) << false;
    QTest::newRow("yes, linked") << true << true << false << QStringList() << true;
    QTest::newRow("yes, link gone before the reset")
        << true << true << true << QStringList({"未找到设备！"}) << false;
}

void TestOptionsMenu::factoryReset()
{
    QFETCH(bool, linked);
    QFETCH(bool, yes);
    QFETCH(bool, unlinkBeforeReset);
    QFETCH(QStringList, later);
    QFETCH(bool, reset);

    if (linked) {
        QVERIFY(connectAndRead(m_w));
        device()->clearLog();
    }
    // The question is answered here; the catcher takes the boxes after it.
    QString question;
    bool asked = false;
    QElapsedTimer sinceAnswer;
    const auto answer = onNextBox([&](QMsgBox *box) {
        asked = true;
        question = box->text();
        m_catcher.clear();
        sinceAnswer.start();
        QTest::mouseClick(box->findChild<QPushButton *>(yes ? "QB_next" : "QB_cancel"),
                          Qt::LeftButton);
    });
    pick(button()->factoryResetAction());
    QVERIFY(asked);
    QCOMPARE(question, QStringLiteral("是否恢复出厂设置？"));
    // Never from within the menu's handler.
    QVERIFY(m_w->factoryFilePath().isEmpty());
    if (unlinkBeforeReset)
        m_w->SLOT_USB_UnLink(false);

    if (reset) {
        QVERIFY(waitUntil([this] { return !m_w->factoryFilePath().isEmpty(); }));
        // Not before the delay after the answer.
        QVERIFY2(sinceAnswer.elapsed() >= 200, qPrintable(QString::number(sinceAnswer.elapsed())));
        QVERIFY(waitUntil([this] { return !framesOf(device(), kFrameWrite, kClassSys).isEmpty(); }));
        QVERIFY(waitUntil([this] { return !m_w->loadDialog()->isVisible(); }));
    } else {
        // A reset would start 200 ms after the answer: nothing starts later.
        QTest::qWait(300);
        QVERIFY(m_catcher.waitFor(later.size()));
        QVERIFY(m_w->factoryFilePath().isEmpty());
        QVERIFY(!g_BulkRequest && !g_SendAllPresetsRequest);
        QVERIFY(framesOf(device(), kFrameWrite, kClassSys).isEmpty());
    }
    QCOMPARE(m_catcher.texts(), later);
}

void TestOptionsMenu::entryOpensItsDialog_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("about") << "about" << "AboutDlg";
    QTest::newRow("default source") << "source" << "DefaultSourceDlg";
    QTest::newRow("firmware update") << "upgrade" << "UpgradeDlg";
}

void TestOptionsMenu::entryOpensItsDialog()
{
    QFETCH(QString, entry);
    QFETCH(QString, dialog);
    OptionsMenuBtn *b = button();
    QAction *action = entry == "about" ? b->aboutAction()
        : entry == "source"            ? b->defaultSourceAction()
                                       : b->upgradeAction();
    // The first modal window over the main window is the entry's dialog.
    QString shown;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        QWidget *top = QApplication::activeModalWidget();
        if (!top || top == m_w)
            return;
        poll.stop();
        shown = QString::fromLatin1(top->metaObject()->className());
        top->close();
    });
    poll.start(10);
    pick(action);
    QCOMPARE(shown, dialog);
    QVERIFY(!b->upgradeDialog());
}

void TestOptionsMenu::firmwareUpdateToProgressWindow()
{
    const QString path = m_home.filePath("fw.bin");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 54 55, 203 blocks of 48 bytes, 57: 206 replies.
        f.write(QByteArray("WMCU") + QByteArray(4 + 203 * 48, char(0x90)));
    }
    g_HexFilePath = path;

    QPointer<UpgradeDlg> upgrade;
    QPointer<UpgradeProcessDlg> progress;
    QString firstText;
    QString statusText;
    bool upgradeOpenWhenProgressShown = false;
    bool upgradeClosedInTime = false;
    whenShown<UpgradeDlg>([&](UpgradeDlg *dlg) {
        upgrade = dlg;
        whenShown<UpgradeProcessDlg>([&](UpgradeProcessDlg *p) {
            progress = p;
            upgradeOpenWhenProgressShown = upgrade && upgrade->isVisible();
            // The main window forwards the link's counts and texts.
            m_w->SLOT_SetHexPersent(103);
            firstText = p->progressText();
            m_w->SLOT_SetHexProcess(QStringLiteral("连接Usb"));
            statusText = p->progressText();
            // The update dialog goes a second after the image was ready;
            // the unlink then ends the upgrade and closes this window.
            QTimer::singleShot(1300, m_w, [&] {
                upgradeClosedInTime = upgrade && !upgrade->isVisible();
                m_w->SLOT_USB_UnLink(true);
            });
        });
        QTest::mouseClick(dlg->findChild<QPushButton *>("QButton_Upgrade"), Qt::LeftButton);
    });
    pick(button()->upgradeAction());
    // Back here once both windows have closed.
    QVERIFY(progress.isNull() || !progress->isVisible());
    QVERIFY(upgradeOpenWhenProgressShown);
    QVERIFY(upgradeClosedInTime);
    QCOMPARE(g_UpgradePacketTotal, 206);
    QCOMPARE(firstText, QStringLiteral("固件升级中，当前进度：50.00%"));
    QCOMPARE(statusText, QStringLiteral("固件升级中，当前进度：连接Usb"));
    QVERIFY(!button()->upgradeDialog());
    QVERIFY(waitUntil([&] { return progress.isNull() && upgrade.isNull(); }));
}

// Nothing on the page reaches these two slots; called directly, both refuse
// locked data, and the advanced one opens its dialog otherwise.
void TestOptionsMenu::unconnectedSlotsRefuseLockedData()
{
    OptionsMenuBtn *b = button();
    g_Locked = true;
    b->On_Open_Advanced_Dlg();
    b->On_Open_EncryPWD_Dlg();
    QVERIFY(m_catcher.waitFor(2));
    QCOMPARE(m_catcher.texts(), QStringList({"数据已加密!", "数据已加密!"}));
    QVERIFY(!m_w->advancedDialog());
    g_Locked = false;

    QString shown;
    QTimer::singleShot(0, [&] {
        shown = m_w->advancedDialog() ? QStringLiteral("AdvDlg") : QString();
        if (m_w->advancedDialog())
            m_w->advancedDialog()->close();
    });
    b->On_Open_Advanced_Dlg();
    QCOMPARE(shown, QStringLiteral("AdvDlg"));
    QVERIFY(!m_w->advancedDialog());
}

VX_TEST_MAIN(TestOptionsMenu, programStart())
#include "tst_optionsmenu.moc"
