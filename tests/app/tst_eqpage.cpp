// The EQ page on a dialog of its own (the graph, the curve column, the band
// columns, the four buttons, the crossover editor): which column, field and
// graph item each kind of selection reaches, and what the page's buttons
// show for each change of the model that reaches them.

#include "tst_main.h"
#include "tst_modelfixture.h"
#include "tst_panesupport.h"

#include "CRQStatic.h"
#include "EqPage.h"
#include "HLP_Dlg.h"
#include "KeyRouter.h"
#include "edit/ModelChange.h"
#include "NumLabel.h"
#include "NumSpin.h"
#include "OutEQControls.h"
#include "PaneList.h"
#include "myPushButton.h"

#include <QApplication>
#include <memory>

namespace {

// highlighted() compares each column's number label with this colour to find the columns drawn as
// selected.
constexpr const char *kSelectedColour = "#36d536";

} // namespace

// Builds an EqPage in a bare QWidget with its own PaneList and KeyRouter, so each test sees only
// the page, its columns and the crossover editor.
class TestEqPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void selections_data();
    void selections();
    void buttonsFollowTheModel_data();
    void buttonsFollowTheModel();

private:
    // The columns drawn as the selected one.
    QList<int> highlighted();
    QString focused();

    QWidget *m_dialog = nullptr;
    CRQStatic *m_graph = nullptr;
    HLP_Dlg *m_crossover = nullptr;
    EqPage::Widgets m_widgets;
    EqPage *m_page = nullptr;
    PaneList m_panes;
    std::unique_ptr<KeyRouter> m_keys;
};

void TestEqPage::initTestCase()
{
    // The skin is set once for the whole run, before any page is built.
    panetest::useDefaultSkin();
}

void TestEqPage::init()
{
    // The model is reset with its requests cleared before the widgets are built, so every row
    // starts from the same data.
    ModelFixture::reset(ModelFixture::ClearRequests);
    // Each test gets a fresh PaneList before the key router and the page receive it.
    m_panes = PaneList();
    m_dialog = new QWidget;
    m_dialog->resize(1260, 760);
    m_graph = new CRQStatic(m_dialog);
    m_graph->setGeometry(280, 78, 951, 241);
    auto *curves = new QWidget(m_dialog);
    curves->setGeometry(1235, 78, 25, 241);
    // The curve column and the four plain buttons fill EqPage::Widgets; the tests later read the
    // buttons back through its fields bypass, peqGeq and rlLink.
    m_widgets = {m_graph,
                 curves,
                 new myPushButton(m_dialog),
                 new myPushButton(m_dialog),
                 new myPushButton(m_dialog),
                 new myPushButton(m_dialog)};
    // The router's lambda returns a default OpenEditors, so it reports no open editor.
    m_keys =
        std::make_unique<KeyRouter>(m_dialog, m_panes, [] { return KeyRouter::OpenEditors(); });
    // Sets up the page in this order: buttons, graph, columns, then the crossover editor it is
    // given, which is refreshed along with the panes.
    m_page = new EqPage(m_dialog, m_widgets, m_panes, *m_keys);
    m_page->setupButtons();
    m_page->createGraph();
    m_page->createColumns();
    m_crossover = new HLP_Dlg(m_dialog);
    m_crossover->setGeometry(30, 100, 230, 130);
    m_page->setCrossoverEditor(m_crossover);
    m_crossover->refreshPane(false);
    m_panes.refresh(false);
    panetest::showActive(m_dialog);
    // Tests start only once the page reports no pending initialisation.
    QVERIFY(QTest::qWaitFor([this] { return !m_page->isInitPending(); }));
}

void TestEqPage::cleanup()
{
    // Deleting the dialog also deletes the graph, the curve column, the buttons and the crossover
    // editor, which were all created as its children.
    delete m_dialog;
    m_dialog = nullptr;
    m_keys.reset();
    ModelFixture::reset(ModelFixture::ClearRequests);
}

// Lists, in ascending order, the bands whose number label shows the selected colour, so the result
// compares directly with a QList<int> such as {3}.
QList<int> TestEqPage::highlighted()
{
    QList<int> bands;
    for (int band = 0; band < kBandCount; ++band) {
        auto *label =
            m_page->column(band)->findChild<NumLabel *>(QStringLiteral("QLabel_EQ_Number"));
        if (label->currentColor() == QLatin1String(kSelectedColour))
            bands << band;
    }
    return bands;
}

// Checks the column gain spins first, then the two crossover frequency spins, and returns
// "nothing" when none of them has focus.
QString TestEqPage::focused()
{
    for (int band = 0; band < kBandCount; ++band) {
        if (m_page->column(band)->gainSpin()->hasFocus())
            return QStringLiteral("gain of column %1").arg(band);
    }
    if (m_crossover->frequencySpin(ModelEdit::Side::HighPass)->hasFocus())
        return QStringLiteral("high-pass frequency");
    if (m_crossover->frequencySpin(ModelEdit::Side::LowPass)->hasFocus())
        return QStringLiteral("low-pass frequency");
    return QStringLiteral("nothing");
}

void TestEqPage::selections_data()
{
    QTest::addColumn<int>("item"); // 0..30 a band, 31 / 32 the graph's handles
    QTest::addColumn<bool>(
        "fromGraph");              // pressed or dragged on the graph, else typed into a column
    QTest::addColumn<int>("band"); // the selected band afterwards
    QTest::addColumn<QList<int>>("marked"); // columns drawn selected
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("graphItem"); // the graph's selected item

    // Band 5 is the selected one before, typed into its column.
    QTest::newRow("band typed into its column")
        << 3 << false << 3 << QList<int>{3} << "nothing" << 3;
    // From the graph, band 3 becomes g_CurBand and its column is marked and focused, but the
    // graph's selected item stays at the earlier 5.
    QTest::newRow("band pressed on the graph")
        << 3 << true << 3 << QList<int>{3} << "gain of column 3" << 5;
    QTest::newRow("band of a column built late")
        << 20 << false << 20 << QList<int>{20} << "nothing" << 20;
    QTest::newRow("the same band again") << 5 << false << 5 << QList<int>{5} << "nothing" << 5;
    // Handles 31 and 32 leave band 5 selected and only move focus to the matching crossover
    // frequency spin.
    QTest::newRow("the high-pass handle")
        << 31 << true << 5 << QList<int>{5} << "high-pass frequency" << 5;
    QTest::newRow("the low-pass handle")
        << 32 << true << 5 << QList<int>{5} << "low-pass frequency" << 5;
    // Item 33 and item -1 change nothing: band 5 stays selected and nothing gets focus.
    QTest::newRow("no such item") << 33 << true << 5 << QList<int>{5} << "nothing" << 5;
    QTest::newRow("no item") << -1 << false << 5 << QList<int>{5} << "nothing" << 5;
}

void TestEqPage::selections()
{
    QFETCH(int, item);
    QFETCH(bool, fromGraph);
    QFETCH(int, band);
    QFETCH(QList<int>, marked);
    QFETCH(QString, focus);
    QFETCH(int, graphItem);

    // The second argument is the negation of fromGraph; band 5 is first selected as typed, so
    // every row starts from band 5 with no focus.
    m_page->updateEqData(5, true);
    QCOMPARE(g_CurBand, 5);
    QCOMPARE(focused(), QStringLiteral("nothing"));
    m_page->updateEqData(item, !fromGraph);
    QCOMPARE(g_CurBand, band);
    QCOMPARE(highlighted(), marked);
    // QTRY_COMPARE polls until the focus settles; the other checks are read at once.
    QTRY_COMPARE(focused(), focus);
    QCOMPARE(m_graph->selectedItem(), graphItem);
}

void TestEqPage::buttonsFollowTheModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("bypass"); // the bypass button selected: something to bypass
    QTest::addColumn<bool>("usable"); // the bypass does something
    QTest::addColumn<bool>("flat");   // the graph drawn flat
    QTest::addColumn<bool>("geq");    // the PEQ/GEQ button selected
    QTest::addColumn<bool>("linked"); // the L/R link button selected

    QTest::newRow("a band of the shown output active")
        << "band"
        << "bands" << true << true << false << false << false;
    // The current data stay flat, but the gain held in the bypass copy makes the bypass usable,
    // though not selected.
    QTest::newRow("its bands flat, the gains saved by a bypass")
        << "saved"
        << "bands" << false << true << true << false << false;
    QTest::newRow("a band of another output active")
        << "other band"
        << "other bands" << false << false << true << false << false;
    // With g_Locked set, the page draws the graph flat and leaves the bypass off and unusable,
    // even though band 4 of output 0 is active.
    QTest::newRow("locked data with an active band")
        << "locked band"
        << "bands" << false << false << true << false << false;
    QTest::newRow("the shown output in graphic EQ")
        << "geq"
        << "main" << false << false << true << true << false;
    QTest::newRow("another output in graphic EQ")
        << "other geq"
        << "other main" << false << false << true << false << false;
    // Linking outputs 2 and 3, neither of them the shown output 0, is enough to select the link
    // button.
    QTest::newRow("two outputs share EQ edits")
        << "eq links"
        << "tables" << false << false << true << false << true;
    // With no model change, the tables change clears the link button that was selected beforehand.
    QTest::newRow("each output its own EQ group")
        << ""
        << "tables" << false << false << true << false << false;
}

void TestEqPage::buttonsFollowTheModel()
{
    QFETCH(QString, model);
    QFETCH(QString, change);
    QFETCH(bool, bypass);
    QFETCH(bool, usable);
    QFETCH(bool, flat);
    QFETCH(bool, geq);
    QFETCH(bool, linked);

    // Before: output 1 shown flat in PEQ, no links; the link button
    // selected, so that a change that leaves it alone shows.
    m_widgets.rlLink->setSelected(true, false);
    // checkBypass brings the bypass state and the graph up to date with the flat default data
    // before the row's model is built.
    m_page->checkBypass();
    QVERIFY(m_graph->isFlat());

    if (model == QLatin1String("band"))
        ModelFixture::build().output(0).band(4).gain(650);
    else if (model == QLatin1String("other band"))
        ModelFixture::build().output(2).band(4).gain(650);
    else if (model == QLatin1String("geq"))
        ModelFixture::build().output(0).geq();
    else if (model == QLatin1String("other geq"))
        ModelFixture::build().output(3).geq();
    else if (model == QLatin1String("eq links"))
        ModelFixture::build().eqLinked({2, 3});
    // Writes only the bypass copy, under the model mutex; g_CurData keeps the flat band.
    if (model == QLatin1String("saved")) {
        QMutexLocker lock(&g_ModelMutex);
        g_EqBypassData.out[0].band[4].setGainValue(650);
    }
    if (model == QLatin1String("locked band")) {
        ModelFixture::build().output(0).band(4).gain(650);
        g_Locked = true;
    }

    // The page reacts only to what the ModelChange names; for example, "other bands" names band 4
    // of output 2 and nothing of output 0.
    ModelChange c;
    if (change == QLatin1String("bands"))
        c.addBand(0, 4);
    else if (change == QLatin1String("other bands"))
        c.addBand(2, 4);
    else if (change == QLatin1String("main"))
        c.addOutput(0, ModelChange::Main);
    else if (change == QLatin1String("other main"))
        c.addOutput(3, ModelChange::Main);
    else if (change == QLatin1String("tables"))
        c.tables |= ModelChange::EqLinks;
    m_page->showModelChange(c);

    QCOMPARE(m_widgets.bypass->isSelected(), bypass);
    QCOMPARE(m_page->isBypassUsable(), usable);
    QCOMPARE(m_graph->isFlat(), flat);
    QCOMPARE(m_widgets.peqGeq->isSelected(), geq);
    // The link button changes only with the EQ links.
    QCOMPARE(m_widgets.rlLink->isSelected(), change == QLatin1String("tables") ? linked : true);
    // Only the "locked band" row sets g_Locked; clearing it here lets the next row start unlocked.
    g_Locked = false;
}

VX_TEST_MAIN(TestEqPage, testmain::widgets())

#include "tst_eqpage.moc"
