// Mixer: the grid of cells and the inputs they stand for, a level above 100
// shown as 100 and kept until edited, edits by field, slider and keys that
// write one byte of one output, the key navigation, and no edit of locked
// data.
#include <QtTest>

#include "ChannelTables.h"
#include "DeviceData.h"
#include "MixControl.h"
#include "MixInputDlg.h"
#include "NumSpin.h"
#include "PixmapSlider.h"
#include "UiGlobals.h"
#include "tst_panesupport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <cstring>

using namespace panetest;

namespace {

uint8_t levelOf(int output, int input)
{
    const OutputRecord &o = g_CurData.out[output];
    return input < 8 ? o.mixA.level[input] : o.mixB.level[input - 8];
}

} // namespace

class TestMixInputDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void gridOfCells();
    void levelAboveHundredKeptUntilEdited();
    void editsWriteOneByte_data();
    void editsWriteOneByte();
    void keyNavigation();
    void lockedDataRefuseEdits();

private:
    void openDialog();
    MixControl *cell(int output, int i) { return m_dlg->column(output)->cell(i); }

    MixInputDlg *m_dlg = nullptr;
};

void TestMixInputDlg::initTestCase()
{
    g_ThemeRoot = QStringLiteral(":/Theme/Default/");
}

void TestMixInputDlg::init()
{
    initDeviceData();
    resetLinkState();
    g_Locked = false;
    for (int o = 0; o < kOutputCount; ++o) {
        for (int i = 0; i < 8; ++i) {
            g_CurData.out[o].mixA.level[i] = uint8_t(10 * o + i);
            g_CurData.out[o].mixB.level[i] = uint8_t(70 + i);
        }
    }
}

void TestMixInputDlg::cleanup()
{
    delete m_dlg;
    m_dlg = nullptr;
}

void TestMixInputDlg::openDialog()
{
    panetest::openDialog(m_dlg);
}

void TestMixInputDlg::gridOfCells()
{
    openDialog();
    QCOMPARE(m_dlg->size(), QSize(844, 479));
    const int inputs[6] = {0, 1, 2, 3, 6, 7};
    for (int o = 0; o < kOutputCount; ++o) {
        QCOMPARE(m_dlg->column(o)->geometry().topLeft(), QPoint(int(88.0 + 124.7 * o), 33));
        for (int i = 0; i < 6; ++i) {
            MixControl *c = cell(o, i);
            QCOMPARE(c->output(), o);
            QCOMPARE(c->input(), inputs[i]);
            QCOMPARE(c->field()->value(), 10 * o + inputs[i]);
            QCOMPARE(c->slider()->value(), 10 * o + inputs[i]);
        }
    }
    QCOMPARE(cell(0, 4)->toolTip(), QStringLiteral("蓝牙左"));
    // Column by column, top to bottom.
    const QList<NumSpin *> &nav = m_dlg->navigationList();
    QCOMPARE(nav.size(), 36);
    QCOMPARE(nav.at(0), cell(0, 0)->field());
    QCOMPARE(nav.at(7), cell(1, 1)->field());
    QCOMPARE(nav.last(), cell(5, 5)->field());
}

void TestMixInputDlg::levelAboveHundredKeptUntilEdited()
{
    g_CurData.out[2].mixA.level[1] = 180;
    g_CurData.out[2].mixA.level[2] = 140;
    openDialog();
    QCOMPARE(cell(2, 1)->field()->value(), 100);
    QCOMPARE(cell(2, 1)->slider()->value(), 100);
    m_dlg->InitMixData();
    QCOMPARE(int(levelOf(2, 1)), 180);
    typeInto(cell(2, 1)->field(), QStringLiteral("100"));  // the shown text: no edit
    QCOMPARE(int(levelOf(2, 1)), 180);
    typeInto(cell(2, 1)->field(), QStringLiteral("99"));
    QCOMPARE(int(levelOf(2, 1)), 99);
    QCOMPARE(int(levelOf(2, 2)), 140);
}

void TestMixInputDlg::editsWriteOneByte_data()
{
    QTest::addColumn<int>("how");      // 0 typed, 1 slider click, 2 key step
    QTest::newRow("typed") << 0;
    QTest::newRow("slider") << 1;
    QTest::newRow("key") << 2;
}

void TestMixInputDlg::editsWriteOneByte()
{
    QFETCH(int, how);
    // Linked in every table: the mix follows none.
    for (int o = 0; o < kOutputCount; ++o)
        g_LinkGroup[o] = g_LRLinkGroup[o] = g_DelayLinkGroup[o] = g_GainLinkGroup[o] = 1;
    openDialog();
    PresetData before;
    std::memcpy(&before, &g_CurData, sizeof before);
    MixControl *c = cell(3, 5);                 // output 4, input 8 (BT right)
    if (how == 0) {
        typeInto(c->field(), QStringLiteral("64"));
    } else if (how == 1) {
        PixmapSlider *s = c->slider();
        QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, QPoint(s->width() - 2, s->height() / 2));
    } else {
        c->field()->setFocus();
        QTRY_VERIFY(c->field()->hasFocus());
        QVERIFY(handKey(m_dlg, Qt::Key_Up));
    }
    const int level = levelOf(3, 7);
    QVERIFY(level != 37);
    if (how == 0)
        QCOMPARE(level, 64);
    if (how == 2)
        QCOMPARE(level, 38);
    QCOMPARE(c->field()->value(), level);
    QCOMPARE(c->slider()->value(), level);
    // Nothing else in the data moved.
    const auto *a = reinterpret_cast<const uint8_t *>(&before);
    const auto *b = reinterpret_cast<const uint8_t *>(&g_CurData);
    int differing = 0;
    for (size_t i = 0; i < sizeof before; ++i)
        differing += a[i] != b[i];
    QCOMPARE(differing, 1);
    for (int i = 8; i < 16; ++i)
        QCOMPARE(int(levelOf(3, i)), 70 + i - 8);
}

void TestMixInputDlg::keyNavigation()
{
    openDialog();
    const QList<NumSpin *> &nav = m_dlg->navigationList();
    auto press = [this](int key) { return handKey(m_dlg, key); };
    QVERIFY(!press(Qt::Key_Right));             // no field focused
    nav.first()->setFocus();
    QTRY_VERIFY(nav.first()->hasFocus());
    QVERIFY(press(Qt::Key_Left));
    QTRY_VERIFY(nav.last()->hasFocus());
    // Return on the last field commits its typed text and wraps to the first.
    QLineEdit *edit = nav.last()->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("12"));
    QVERIFY(press(Qt::Key_Return));
    QTRY_VERIFY(nav.first()->hasFocus());
    QCOMPARE(int(levelOf(5, 7)), 12);
    QVERIFY(press(Qt::Key_Right));
    QTRY_VERIFY(nav.at(1)->hasFocus());
    QVERIFY(press(Qt::Key_Down));
    QCOMPARE(int(levelOf(0, 1)), 0);
    QVERIFY(!press(Qt::Key_A));
}

void TestMixInputDlg::lockedDataRefuseEdits()
{
    openDialog();
    g_Locked = true;            // locked while the mixer is open
    typeInto(cell(1, 0)->field(), QStringLiteral("90"));
    PixmapSlider *s = cell(1, 1)->slider();
    QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, QPoint(s->width() - 2, s->height() / 2));
    QCOMPARE(int(levelOf(1, 0)), 10);
    QCOMPARE(int(levelOf(1, 1)), 11);
    QCOMPARE(cell(1, 0)->field()->value(), 10);
    QCOMPARE(cell(1, 1)->slider()->value(), 11);
    g_Locked = false;
}

QTEST_MAIN(TestMixInputDlg)
#include "tst_mixinputdlg.moc"
