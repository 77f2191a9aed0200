// Mixer: the grid of cells and the inputs they stand for, a level above 100
// shown as 100 and kept until edited, edits by field, slider and keys that
// write one byte of one output, the key navigation, no edit of locked data,
// and the row highlight, retranslation, cell looks, disabled cells and cell
// centres that the dialog offers its owner.
#include <QtTest>

#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "MixControl.h"
#include "MixInputDlg.h"
#include "NumLabel.h"
#include "NumSpin.h"
#include "PixmapSlider.h"
#include "UiGlobals.h"
#include "tst_panesupport.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTranslator>
#include <cstring>

#include "tst_main.h"

using namespace panetest;

namespace {

// Inputs 0 to 7 are stored in mixA and inputs 8 to 15 in mixB, so input 7 reads mixA.level[7] and
// input 9 reads mixB.level[1].
uint8_t levelOf(int output, int input)
{
    const OutputRecord &o = g_CurData.out[output];
    return input < 8 ? o.mixA.level[input] : o.mixB.level[input - 8];
}

// A slider drawn as a mixer cell's slider with the given images: what the
// cell's slider must look like.
QImage referenceSlider(const PixmapSlider *like, const QString &groove, const QString &filled,
                       const QString &handle)
{
    // The slider gets the same range and value as the cell's slider, with the range set before the
    // value so the value is not clamped. Only the images then differ, so a pixel comparison of the
    // two grabs checks the images and the 2-pixel side margins.
    QWidget host;
    PixmapSlider s(&host);
    s.setRange(like->minimum(), like->maximum());
    s.setGrooveImages(groove, filled);
    s.setHandleImages(handle, handle);
    s.setGrooveMargins(2, 0, 2, 0);
    s.setValue(like->value(), false);
    return s.grab().toImage();
}

} // namespace

// Each test opens a new dialog through openDialog on the model that init prepares, and cleanup
// deletes it, so no widget state carries over between tests.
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
    void rowHighlight_data();
    void rowHighlight();
    void retranslation();
    void enabledLookOfAColumn();
    void disabledCellTakesNoInput();
    void cellCentres();

private:
    void openDialog();
    // i is the cell's position in its column (0 to 5), not the input number: positions map to
    // inputs 0, 1, 2, 3, 6 and 7, as gridOfCells checks.
    MixControl *cell(int output, int i) { return m_dlg->column(output)->cell(i); }
    QList<NumLabel *> rows() const
    {
        // Only direct children are taken, so labels inside the columns' cells are not counted and
        // the list holds just the row labels.
        return m_dlg->findChildren<NumLabel *>(QString(), Qt::FindDirectChildrenOnly);
    }

    MixInputDlg *m_dlg = nullptr;
};

void TestMixInputDlg::initTestCase()
{
    // Set once for the whole run; enabledLookOfAColumn builds its image paths from this root.
    g_ThemeRoot = QStringLiteral(":/Theme/Default/");
}

void TestMixInputDlg::init()
{
    // Each mixA byte gets its own value, 10 * output + input (output 2, input 3 holds 23), so a
    // test can tell which byte moved. The mixB bytes hold 70 + i on every output.
    ModelFixture::reset();
    for (int o = 0; o < kOutputCount; ++o) {
        for (int i = 0; i < 8; ++i) {
            g_CurData.out[o].mixA.level[i] = uint8_t(10 * o + i);
            g_CurData.out[o].mixB.level[i] = uint8_t(70 + i);
        }
    }
}

void TestMixInputDlg::cleanup()
{
    // Resetting the pointer to null keeps a later delete harmless when a test never opened the
    // dialog.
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
        // Columns sit at x = trunc(88 + 124.7 o): output 1 at 212, output 5 at 711 (from 711.5).
        QCOMPARE(m_dlg->column(o)->geometry().topLeft(), QPoint(int(88.0 + 124.7 * o), 33));
        for (int i = 0; i < 6; ++i) {
            MixControl *c = cell(o, i);
            QCOMPARE(c->output(), o);
            QCOMPARE(c->input(), inputs[i]);
            // With init's values a cell shows 10 * output + input, so cell(4, 4), which holds
            // input 6, shows 46.
            QCOMPARE(c->field()->value(), 10 * o + inputs[i]);
            QCOMPARE(c->slider()->value(), 10 * o + inputs[i]);
        }
    }
    QCOMPARE(cell(0, 4)->toolTip(), QStringLiteral("蓝牙左"));
    // Column by column, top to bottom.
    const QList<NumSpin *> &nav = m_dlg->navigationList();
    // Six columns of six cells, listed column by column, so cell(o, i) is at index 6 o + i. For
    // example, index 7 is cell(1, 1).
    QCOMPARE(nav.size(), 36);
    QCOMPARE(nav.at(0), cell(0, 0)->field());
    QCOMPARE(nav.at(7), cell(1, 1)->field());
    QCOMPARE(nav.last(), cell(5, 5)->field());
}

void TestMixInputDlg::levelAboveHundredKeptUntilEdited()
{
    // Both values are above 100. Input 2 is left alone so the test can check that editing input 1
    // writes only its own byte.
    g_CurData.out[2].mixA.level[1] = 180;
    g_CurData.out[2].mixA.level[2] = 140;
    openDialog();
    QCOMPARE(cell(2, 1)->field()->value(), 100);
    QCOMPARE(cell(2, 1)->slider()->value(), 100);
    // Refreshing the widgets must not write the capped 100 back: the stored 180 stays until the
    // user really edits the cell.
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
    // Each row makes one kind of edit on the same cell, whose level starts at 37 (10 * 3 + 7).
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
    // A raw copy of the whole preset lets the test count changed bytes afterwards.
    std::memcpy(&before, &g_CurData, sizeof before);
    MixControl *c = cell(3, 5);                 // output 4, input 8 (BT right)
    if (how == 0) {
        typeInto(c->field(), QStringLiteral("64"));
    } else if (how == 1) {
        PixmapSlider *s = c->slider();
        // The click lands near the right end of the slider. Its exact step is not fixed here, so
        // the test only checks that the level left 37 and that the field and slider agree. Key Up
        // steps once, from 37 to 38.
        QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, QPoint(s->width() - 2, s->height() / 2));
    } else {
        c->field()->setFocus();
        QTRY_VERIFY(c->field()->hasFocus());
        QVERIFY(handKey(m_dlg, Qt::Key_Up));
    }
    // Cell 5 of a column holds input 7, so the level is read from mixA.level[7].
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
    // Exactly one differing byte means the edit reached neither the linked outputs nor any other
    // field of the preset.
    QCOMPARE(differing, 1);
    for (int i = 8; i < 16; ++i)
        QCOMPARE(int(levelOf(3, i)), 70 + i - 8);
}

void TestMixInputDlg::keyNavigation()
{
    openDialog();
    const QList<NumSpin *> &nav = m_dlg->navigationList();
    // handKey returns whether the dialog took the key. Right with no field focused is not taken,
    // and Left on the first field wraps to the last.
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
    // The last field is cell(5, 5), which holds input 7 of output 5.
    QCOMPARE(int(levelOf(5, 7)), 12);
    QVERIFY(press(Qt::Key_Right));
    QTRY_VERIFY(nav.at(1)->hasFocus());
    // Index 1 is cell(0, 1), which holds input 1 of output 0 at level 1, so one Down step stores
    // 0.
    QVERIFY(press(Qt::Key_Down));
    QCOMPARE(int(levelOf(0, 1)), 0);
    QVERIFY(!press(Qt::Key_A));
}

void TestMixInputDlg::lockedDataRefuseEdits()
{
    openDialog();
    // Locking after opening means the dialog was built unlocked, so the test checks that each edit
    // is refused at the moment it is made. Afterwards the stored values stay 10 and 11 (10 * 1 + 0
    // and + 1), and the widgets show them.
    g_Locked = true;            // locked while the mixer is open
    typeInto(cell(1, 0)->field(), QStringLiteral("90"));
    PixmapSlider *s = cell(1, 1)->slider();
    QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, QPoint(s->width() - 2, s->height() / 2));
    QCOMPARE(int(levelOf(1, 0)), 10);
    QCOMPARE(int(levelOf(1, 1)), 11);
    QCOMPARE(cell(1, 0)->field()->value(), 10);
    QCOMPARE(cell(1, 1)->slider()->value(), 11);
    // The flag is global and is cleared so later tests start unlocked.
    g_Locked = false;
}

void TestMixInputDlg::rowHighlight_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("first") << 0;
    QTest::newRow("last") << 5;
    QTest::newRow("none") << -1;
    QTest::newRow("outside") << 6;
}

void TestMixInputDlg::rowHighlight()
{
    QFETCH(int, row);
    openDialog();
    QCOMPARE(rows().size(), 6);
    // Row 2 is highlighted first so every case also checks that the earlier highlight is cleared.
    // With -1 or 6, no row is in range and all six rows get the normal colour.
    m_dlg->highlightRow(2);
    m_dlg->highlightRow(row);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(rows().at(i)->styleSheet(),
                 QStringLiteral("color:") + (i == row ? "#ee8802" : "#95a2af"));
}

void TestMixInputDlg::retranslation()
{
    openDialog();
    QTranslator english;
    // After the translator is installed, retranslate must update the title, the title label (with
    // its trailing space), the row labels and every cell's tool tip.
    QVERIFY(english.load(QStringLiteral(":/Language/QT_English.qm")));
    QCoreApplication::installTranslator(&english);
    m_dlg->retranslate();
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("Mixer"));
    QCOMPARE(m_dlg->findChild<QLabel *>("QWidget_Title_Label")->text(), QStringLiteral("Mixer "));
    const QStringList rowTexts = {"Hi.Level1", "Hi.Level2",   "Hi.Level3",
                                  "Hi.Level4", "BT/Player-L", "BT/Player-R"};
    const QStringList tips = {"Hi.Level1", "Hi.Level2", "Hi.Level3", "Hi.Level4", "BLE-L", "BLE-R"};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(rows().at(i)->text(), rowTexts.at(i));
        for (int o = 0; o < kOutputCount; ++o)
            QCOMPARE(cell(o, i)->toolTip(), tips.at(i));
    }
    QCoreApplication::removeTranslator(&english);
    // With the translator removed, a second retranslate must bring back the untranslated texts.
    m_dlg->retranslate();
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("混音混频"));
    QCOMPARE(rows().at(5)->text(), QStringLiteral("蓝牙/播放器右"));
    QCOMPARE(cell(3, 5)->toolTip(), QStringLiteral("蓝牙右"));
}

void TestMixInputDlg::enabledLookOfAColumn()
{
    openDialog();
    const QString mix = g_ThemeRoot + QStringLiteral("MixInput/");
    MixRouteWidget *col = m_dlg->column(2);
    struct Look {
        bool enabled;
        const char *colour, *groove, *filled, *handle;
    };
    // The disabled look comes first and the enabled look second, so the second pass also checks
    // that a column switches back.
    const Look looks[] = {
        {false, "#8595a2", "Mix_SL_Disable_Normal", "Mix_SL_Disable_Focus", "Mix_thumb_Disable"},
        {true, "#fff", "Mixer_SL_Normal", "Mixer_SL_Sel", "Mixer_thumb"},
    };
    for (const Look &look : looks) {
        col->setEnabledLook(look.enabled);
        QCOMPARE(col->hasEnabledLook(), look.enabled);
        for (int i = 0; i < MixRouteWidget::kCells; ++i) {
            MixControl *c = col->cell(i);
            QCOMPARE(c->hasEnabledLook(), look.enabled);
            QCOMPARE(c->field()->styleSheet(), QStringLiteral("color:") + look.colour);
            QCOMPARE(c->slider()->grab().toImage(),
                     referenceSlider(c->slider(), mix + look.groove, mix + look.filled,
                                     mix + look.handle));
        }
        // The other columns keep the normal look.
        QCOMPARE(cell(1, 0)->field()->styleSheet(), QStringLiteral("color:#fff"));
        QVERIFY(cell(1, 0)->hasEnabledLook());
    }
}

void TestMixInputDlg::disabledCellTakesNoInput()
{
    openDialog();
    // Level 42 is 10 * 4 + 2. While the cell is disabled, the click, the typed 7, Return and the
    // slider click must change nothing, and the field must not take the focus.
    MixControl *c = cell(4, 2); // output 5, input 3: level 42
    QVERIFY(c->isCellEnabled());
    c->setCellEnabled(false);
    QVERIFY(!c->isCellEnabled());
    QLineEdit *edit = c->field()->findChild<QLineEdit *>();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, QStringLiteral("7"));
    QTest::keyClick(edit, Qt::Key_Return);
    PixmapSlider *s = c->slider();
    QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, QPoint(s->width() - 2, s->height() / 2));
    QVERIFY(!c->field()->hasFocus());
    QCOMPARE(int(levelOf(4, 2)), 42);
    QCOMPARE(s->value(), 42);

    c->setCellEnabled(true);
    // Once the cell is enabled again, the same click away from the handle steps the level by one,
    // from 42 to 43.
    QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, QPoint(s->width() - 2, s->height() / 2));
    QCOMPARE(int(levelOf(4, 2)), 43);
}

void TestMixInputDlg::cellCentres()
{
    openDialog();
    // The centres stay 0 until a column's Get_MixerRoute_Y is run. Calling it through the
    // meta-object on column 3 fills the centres that the dialog reports.
    for (int i = 0; i < MixRouteWidget::kCells; ++i)
        QCOMPARE(m_dlg->cellCentreY(i), 0);
    QVERIFY(QMetaObject::invokeMethod(m_dlg->column(3), "Get_MixerRoute_Y"));
    // Cell i lies at y = trunc(20 + 70.5 i), 25 high.
    const int centres[6] = {32, 102, 173, 243, 314, 384};
    for (int i = 0; i < MixRouteWidget::kCells; ++i)
        QCOMPARE(m_dlg->cellCentreY(i), centres[i]);
}

VX_TEST_MAIN(TestMixInputDlg, testmain::widgets())
#include "tst_mixinputdlg.moc"
