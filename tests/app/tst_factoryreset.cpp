// The factory reset against the simulated processor: the embedded file is
// copied into a Documents folder made for it, opened and sent whole under
// the name "Custom" with every link and solo gone; a broken file and a missing link
// are refused with their messages and send nothing.

#include "tst_windowsuite.h"
#include "tst_presetsupport.h"

#include "CH_OutRoute.h"
#include "records/ChannelTables.h"
#include "records/Conversions.h"
#include "edit/ModelEdit.h"
#include "files/PresetFile.h"
#include "records/RequestFlags.h"
#include "TARNEX.h"
#include "myPushButton.h"

#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QStandardPaths>

class TestFactoryReset : public WindowSuite
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resetEndToEnd();
    void brokenFileSendsNothing();
    void unlinkedIsRefused();

private:
    SimDevice *device() { return HidSimulator::install()->device(0); }

    QTemporaryDir m_home;
};

void TestFactoryReset::initTestCase()
{
    // A home of its own, without a Documents folder yet.
    qputenv("HOME", m_home.path().toLocal8Bit());
}

void TestFactoryReset::init()
{
    openWindow();
}

void TestFactoryReset::cleanup()
{
    closeWindow();
}

void TestFactoryReset::resetEndToEnd()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(documents.startsWith(m_home.path()));
    QVERIFY(!QFile::exists(documents));
    QVERIFY(connectAndRead(m_w));

    // What the factory file holds for output 1.
    QFile res(QStringLiteral(":/Theme/Default/FactoryDefaultData.ezqf"));
    QVERIFY(res.open(QIODevice::ReadOnly));
    const QByteArray factoryBytes = res.readAll();
    {
        PresetFile probe;
        QVERIFY(probe.openFromBytes(factoryBytes, false));
    }
    const OutputRecord factoryOut0 = g_CurData.out[0];
    ModelFixture::reset();
    QVERIFY(connectAndRead(m_w));

    g_CurData.out[0].main.setGain(3);
    ModelFixture::build()
        .eqLinked({0, 1})
        .lrLinked({0, 1})
        .delayLinked({3, 4}, 2)
        .gainLinked({0, 5}, 1);
    m_w->findChild<myPushButton *>("QBtn_RL_Link")->setSelected(true, false);
    QVERIFY(ModelEdit::toggleSolo(2).value);
    QTRY_VERIFY(m_w->strip(2)->soloButton()->isChecked());
    // The solo's mutes have gone out before the reset.
    QVERIFY(linkWentIdle());
    device()->clearLog();

    LoadingWatch loading(m_w);
    m_w->loadFactoryDefault();
    const QString path = documents + QStringLiteral("/ZQ_Factory_Default_Data_2023.ezqf");
    QCOMPARE(m_w->factoryFilePath(), path);
    QFile copy(path);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), factoryBytes);
    copy.close();

    // The whole file goes to the device: system items, current data and
    // the six presets, the current data named "Custom".
    QVERIFY(waitUntil([this] { return framesOf(device(), kFrameWrite, kClassOutput).size() >= 42; }));
    QVERIFY(loading.done());
    for (int v = 0; v <= 6; ++v)
        QCOMPARE(framesOf(device(), kFrameWrite, kClassOutput, v).size(), 6);
    QVERIFY(!framesOf(device(), kFrameWrite, kClassSys).isEmpty());
    QVERIFY(waitUntil([this] { return nameFromBytes(device()->name(0)) == QStringLiteral("Custom"); }));
    QCOMPARE(device()->output(0, 0), QByteArray(reinterpret_cast<const char *>(&factoryOut0), 296));
    QCOMPARE(int(g_CurSys.b[kSysPresetNo]), 0);
    // New data: no link and no solo survive, as after a read or a file.
    for (int i = 0; i < kOutputCount; ++i) {
        QCOMPARE(g_LinkGroup[i], i);
        QCOMPARE(g_LRLinkGroup[i], 0);
        QCOMPARE(g_DelayLinkGroup[i], 0);
        QCOMPARE(g_GainLinkGroup[i], 0);
        QVERIFY(!g_Solo[i]);
    }
    QTRY_VERIFY(!m_w->strip(2)->soloButton()->isChecked());
    QVERIFY(!m_w->findChild<myPushButton *>("QBtn_RL_Link")->isSelected());
    QVERIFY(m_catcher.messages.isEmpty());

    // A second reset replaces the copy, also one made read-only.
    QFile::setPermissions(path, QFile::ReadOwner);
    m_w->loadFactoryDefault();
    QVERIFY(QFileInfo(path).isWritable());
    QVERIFY(waitUntil([this] { return !m_w->loadDialog()->isVisible(); }));
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestFactoryReset::brokenFileSendsNothing()
{
    QVERIFY(connectAndRead(m_w));
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.ezqf"));
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(PresetFile::scramble("{\"file_type\": \"nothing\"}"));
    f.close();
    m_w->setFactoryResource(broken);
    storeName(g_CurData.name, 16, QStringLiteral("Kept"));
    g_LinkGroup[2] = 0;
    device()->clearLog();

    m_w->loadFactoryDefault();
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList({"加载整机场景错误！"}));
    QVERIFY(!g_BulkRequest && !g_SendAllPresetsRequest);
    // Not renamed, links left as they were, nothing sent.
    QCOMPARE(nameFromBytes(g_CurData.name, 16), QStringLiteral("Kept"));
    QCOMPARE(g_LinkGroup[2], 0);
    QVERIFY(linkWentIdle());
    QVERIFY(framesOf(device(), kFrameWrite, kClassOutput).isEmpty());
    QVERIFY(framesOf(device(), kFrameWrite, kClassSys).isEmpty());
}

void TestFactoryReset::unlinkedIsRefused()
{
    m_w->loadFactoryDefault();
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList({"未找到设备！"}));
    QVERIFY(!g_BulkRequest);
}

VX_TEST_MAIN(TestFactoryReset, programStart())
#include "tst_factoryreset.moc"
