// The password dialog: typed input (letters and digits only, six at most,
// echoed as dots), lock, a wrong password, unlock and clear while locked,
// through the main window's lock button against the simulated processor,
// with the lock items the device receives; the access-code mode.

#include "tst_windowsuite.h"
#include "tst_presetsupport.h"

#include "EncryPwd_Dlg.h"
#include "NoPowerFrom.h"
#include "records/RequestFlags.h"
#include "TARNEX.h"
#include "myPushButton.h"

#include <QLabel>
#include <QLineEdit>

class TestEncryPwd : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void inputIsFilteredAndHidden();
    void refusals_data();
    void refusals();
    void lockWrongUnlockOnDevice();
    void clearWhileLockedOnDevice();
    void cancelChangesNothing();
    void accessCode_data();
    void accessCode();

private:
    SimDevice *device() { return HidSimulator::install()->device(0); }
    myPushButton *lockButton() { return m_w->findChild<myPushButton *>("QBtn_Encry"); }
    // Clicks the lock button; in the dialog that opens, types text and
    // presses button ("next" or "skip"); a refusal leaves it open, and it
    // is then closed.
    void runLockDialog(const QString &text, const char *button);
    // Lock item (item 36) bytes the device now holds for an output.
    QByteArray deviceLockItem(int output) { return device()->output(0, output).mid(36 * 8, 8); }
};

void TestEncryPwd::init()
{
    openWindow();
}

void TestEncryPwd::cleanup()
{
    closeWindow();
}

void TestEncryPwd::runLockDialog(const QString &text, const char *button)
{
    const QByteArray name = QByteArray("QB_") + button;
    whenShown<EncryPwd_Dlg>([text, name, this](EncryPwd_Dlg *dlg) {
        auto *edit = dlg->findChild<QLineEdit *>("QEdit_Encry");
        QTest::keyClicks(edit, text);
        QTest::mouseClick(dlg->findChild<QPushButton *>(QString::fromLatin1(name)), Qt::LeftButton);
        if (dlg->isVisible()) {
            // Refused: the box is answered, then the dialog closed.
            m_catcher.waitFor(m_catcher.messages.size() + 1);
            dlg->findChild<QPushButton *>("QB_CloseDlg")->click();
        }
    });
    QTest::mouseClick(lockButton(), Qt::LeftButton);
}

void TestEncryPwd::inputIsFilteredAndHidden()
{
    EncryPwd_Dlg dlg;
    dlg.setMode(kPasswordLock);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("加密"));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto *edit = dlg.findChild<QLineEdit *>("QEdit_Encry");
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    QTest::keyClicks(edit, QStringLiteral("a-b c!1_2Z34"));
    QCOMPARE(edit->text(), QStringLiteral("abc12Z"));       // six at most
    QVERIFY(!edit->displayText().contains(QLatin1Char('a')));
}

void TestEncryPwd::refusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "密码不能为空！";
    QTest::newRow("five") << "ABC12" << "请输入6位字符~";
}

void TestEncryPwd::refusals()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    EncryPwd_Dlg dlg;
    dlg.setMode(kPasswordLock);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClicks(dlg.findChild<QLineEdit *>("QEdit_Encry"), typed);
    QTest::keyClick(dlg.findChild<QLineEdit *>("QEdit_Encry"), Qt::Key_Return);
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList({message}));
    QVERIFY(dlg.isVisible());
    QVERIFY(!g_Locked);
    QCOMPARE(g_CurData.out[0].lock.marker, g_UnlockedMark);
}

void TestEncryPwd::lockWrongUnlockOnDevice()
{
    QVERIFY(connectAndRead(m_w));
    // Lock: every output's marker, and the six characters in output 1's
    // lock item, reach the device; the view locks.
    runLockDialog(QStringLiteral("ABC123"), "next");
    QVERIFY(waitUntil([this] { return g_Locked; }));
    QVERIFY(waitUntil([this] {
        for (int o = 0; o < kOutputCount; ++o) {
            if (uint8_t(deviceLockItem(o).at(0)) != g_LockedMark)
                return false;
        }
        return true;
    }));
    QCOMPARE(deviceLockItem(0).mid(2, 6), QByteArray("ABC123"));
    QVERIFY(m_w->lockOverlay()->isVisible());
    QVERIFY(lockButton()->isSelected());
    QCOMPARE(lockButton()->text(), QStringLiteral("解密"));

    // The locked dialog offers unlock and clear.
    whenShown<EncryPwd_Dlg>([](EncryPwd_Dlg *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("解密"));
        QCOMPARE(dlg->findChild<QPushButton *>("QB_skip")->text(), QStringLiteral("清空数据"));
        dlg->findChild<QPushButton *>("QB_CloseDlg")->click();
    });
    QTest::mouseClick(lockButton(), Qt::LeftButton);

    // The same letters in lower case are refused; nothing changes.
    runLockDialog(QStringLiteral("abc123"), "next");
    QCOMPARE(m_catcher.texts(), QStringList({"密码错误"}));
    QVERIFY(g_Locked);
    QCOMPARE(g_CurData.out[0].lock.marker, g_LockedMark);

    // As typed when locking: unlocked, on the device too.
    runLockDialog(QStringLiteral("ABC123"), "next");
    QVERIFY(!g_Locked);
    QVERIFY(!m_w->lockOverlay()->isVisible());
    QVERIFY(!lockButton()->isSelected());
    QVERIFY(waitUntil([this] {
        for (int o = 0; o < kOutputCount; ++o) {
            if (uint8_t(deviceLockItem(o).at(0)) != g_UnlockedMark)
                return false;
        }
        return true;
    }));
    QCOMPARE(m_catcher.messages.size(), 1);
}

void TestEncryPwd::clearWhileLockedOnDevice()
{
    QVERIFY(connectAndRead(m_w));
    runLockDialog(QStringLiteral("PASS99"), "next");
    QVERIFY(waitUntil([this] { return uint8_t(deviceLockItem(5).at(0)) == g_LockedMark; }));

    // "清空数据" without the password: all six outputs take the defaults of
    // outputs 1 to 4 and are sent whole.
    device()->clearLog();
    runLockDialog(QString(), "skip");
    QVERIFY(!g_Locked);
    QVERIFY(!m_w->lockOverlay()->isVisible());
    QVERIFY(waitUntil([this] { return framesOf(device(), kFrameWrite, kClassOutput, 0).size() >= 6; }));
    for (int o = 0; o < kOutputCount; ++o) {
        const QByteArray rec = device()->output(0, o);
        QCOMPARE(uint8_t(rec.at(36 * 8)), g_UnlockedMark);
        QCOMPARE(rec.mid(36 * 8 + 2, 6), QByteArray(6, '\0'));
        // The first 31 bands are those of outputs 1 to 4.
        QCOMPARE(rec.left(31 * 8), QByteArray(reinterpret_cast<const char *>(&g_OutputDefaultsFront), 31 * 8));
    }
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestEncryPwd::cancelChangesNothing()
{
    const PresetData before = g_CurData;
    runLockDialog(QStringLiteral("ABC123"), "skip");
    deliverPosted();
    QVERIFY(!g_Locked);
    QCOMPARE(std::memcmp(&before, &g_CurData, sizeof before), 0);
    QVERIFY(!lockButton()->isSelected());
}

void TestEncryPwd::accessCode_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("default") << "" << "pelican" << "";
    QTest::newRow("case counts") << "" << "Pelican" << "密码错误！";
    QTest::newRow("short") << "" << "pelica" << "请输入7位字符~";
    QTest::newRow("from the setting") << "heron77" << "heron77" << "";
    QTest::newRow("default replaced") << "heron77" << "pelican" << "密码错误！";
}

void TestEncryPwd::accessCode()
{
    QFETCH(QString, setting);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QSettings s(g_OrgName, g_LangSettingsApp);
    if (setting.isEmpty())
        s.remove("Access_Code");
    else
        s.setValue("Access_Code", setting);
    s.sync();

    EncryPwd_Dlg dlg;
    dlg.setMode(kPasswordAccessCode);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("PRO"));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto *edit = dlg.findChild<QLineEdit *>("QEdit_Encry");
    QTest::keyClicks(edit, typed + QStringLiteral("xyz"));   // seven at most
    QCOMPARE(edit->text(), typed.size() < 7 ? typed + QStringLiteral("x") : typed);
    edit->setText(typed);
    QTest::keyClick(edit, Qt::Key_Return);
    if (message.isEmpty()) {
        QVERIFY(dlg.wasAccepted());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    } else {
        QVERIFY(m_catcher.waitFor(1));
        QCOMPARE(m_catcher.texts(), QStringList({message}));
        QVERIFY(!dlg.wasAccepted());
    }
    s.remove("Access_Code");
}

VX_TEST_MAIN(TestEncryPwd, programStart())
#include "tst_encrypwd.moc"
