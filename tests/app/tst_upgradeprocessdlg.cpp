// The upgrade progress window on its own: the progress text per reply
// count, the busy bar through the first two counts, and when it closes.

#include "tst_presetsupport.h"

#include "DataCommunication.h"
#include "FirmwareImage.h"
#include "UpgradeProcessDlg.h"

#include <QProgressBar>
#include <QPushButton>

class TestUpgradeProcessDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void progressText_data();
    void progressText();
    void busyThroughTheFirstTwoCounts();
    void closesAtTheTotalOnly();
    void closeButtonRefusedDuringTheUpgrade();

private:
    MessageCatcher m_catcher;
};

void TestUpgradeProcessDlg::init()
{
    resetFirmwareImage();
    g_UpgradeMode = false;
    m_catcher.clear();
}

void TestUpgradeProcessDlg::cleanup()
{
    resetFirmwareImage();
    g_UpgradeMode = false;
}

void TestUpgradeProcessDlg::progressText_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("50 of 200") << 200 << 50 << "固件升级中，当前进度：25.00%";
    QTest::newRow("1 of 3") << 3 << 1 << "固件升级中，当前进度：33.33%";
    QTest::newRow("2 of 3") << 3 << 2 << "固件升级中，当前进度：66.67%";
    QTest::newRow("no total") << 0 << 5 << "固件升级中，当前进度：0.00%";
}

void TestUpgradeProcessDlg::progressText()
{
    QFETCH(int, total);
    QFETCH(int, count);
    QFETCH(QString, text);
    g_UpgradePacketTotal = total;
    UpgradeProcessDlg dlg;
    dlg.show();
    dlg.setPercent(count);
    QCOMPARE(dlg.progressText(), text);
    // The link's own status texts take the same place.
    dlg.setProgressText(QStringLiteral("擦除中..."));
    QCOMPARE(dlg.progressText(), QStringLiteral("固件升级中，当前进度：擦除中..."));
}

void TestUpgradeProcessDlg::busyThroughTheFirstTwoCounts()
{
    g_UpgradePacketTotal = 200;
    UpgradeProcessDlg dlg;
    dlg.show();
    QProgressBar *bar = dlg.progressBar();
    QCOMPARE(bar->maximum(), 0);
    dlg.setPercent(1);
    QCOMPARE(bar->maximum(), 0);
    dlg.setPercent(2);
    QCOMPARE(bar->maximum(), 0);
    dlg.setPercent(3);
    QCOMPARE(bar->maximum(), 200);
    QCOMPARE(bar->value(), 3);
    dlg.setPercent(120);
    QCOMPARE(bar->value(), 120);
}

void TestUpgradeProcessDlg::closesAtTheTotalOnly()
{
    g_UpgradePacketTotal = 10;
    UpgradeProcessDlg dlg;
    int result = -1;
    QTimer::singleShot(0, &dlg, [&dlg] {
        for (int count = 1; count < 10; ++count)
            dlg.setPercent(count);
        // One short of the total: still open, the main window closes it.
        QVERIFY(dlg.isVisible());
        dlg.setPercent(10);
    });
    QTimer::singleShot(kWaitLimitMs, &dlg, &QDialog::reject);     // a hang ends as a failure
    result = dlg.exec();
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(dlg.progressText(), QStringLiteral("固件升级中，当前进度：100.00%"));
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestUpgradeProcessDlg::closeButtonRefusedDuringTheUpgrade()
{
    g_UpgradePacketTotal = 10;
    UpgradeProcessDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto *close = dlg.findChild<QPushButton *>(QStringLiteral("QB_CloseDlg"));
    QVERIFY(close && close->isHidden());
    close->show();

    g_UpgradeMode = true;
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList({"固件更新中，禁止关闭进度窗口···"}));
    QCOMPARE(m_catcher.messages.first().autoCloseMs, 2000);
    QVERIFY(dlg.isVisible());

    g_UpgradeMode = false;
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(m_catcher.messages.size(), 1);
}

TARNEX_TEST_MAIN(TestUpgradeProcessDlg)
#include "tst_upgradeprocessdlg.moc"
