// Key navigation over number fields: the moves wrap in list order, Up and
// Down step the focused field, each commit rule takes typed text on its own
// keys only, nothing is used without a focused field of the list, and the
// dialog keys are swallowed only when asked.
#include "FieldNavigation.h"
#include "NumSpin.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "tst_main.h"

using FieldNavigation::Commit;

Q_DECLARE_METATYPE(Commit)

class TestFieldNavigation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void movesWrapAndStep_data();
    void movesWrapAndStep();
    void typedTextTakenByTheRulesKeys_data();
    void typedTextTakenByTheRulesKeys();
    void nothingFocused_data();
    void nothingFocused();

private:
    // A shown window with `count` fields holding 50 (range 0..99).
    void build(int count);

    QWidget *m_window = nullptr;
    QList<NumSpin *> m_fields;
};

void TestFieldNavigation::init()
{
    m_window = new QWidget;
    m_fields.clear();
}

void TestFieldNavigation::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void TestFieldNavigation::build(int count)
{
    auto *layout = new QVBoxLayout(m_window);
    for (int i = 0; i < count; ++i) {
        auto *spin = new NumSpin(m_window);
        spin->setKind(kSpinPlainNumber, false);
        spin->setValueRange(0, 99);
        spin->setStep(1.0);
        spin->setCheckedValue(50);
        layout->addWidget(spin);
        m_fields << spin;
    }
    m_window->show();
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestFieldNavigation::movesWrapAndStep_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("focused");
    QTest::addColumn<int>("value");     // of the field that had the focus
    QTest::newRow("Right") << 0 << int(Qt::Key_Right) << 1 << 50;
    QTest::newRow("Return") << 1 << int(Qt::Key_Return) << 2 << 50;
    QTest::newRow("Enter wraps") << 2 << int(Qt::Key_Enter) << 0 << 50;
    QTest::newRow("Right wraps") << 2 << int(Qt::Key_Right) << 0 << 50;
    QTest::newRow("Left") << 2 << int(Qt::Key_Left) << 1 << 50;
    QTest::newRow("Left wraps") << 0 << int(Qt::Key_Left) << 2 << 50;
    QTest::newRow("Up") << 1 << int(Qt::Key_Up) << 1 << 51;
    QTest::newRow("Down") << 1 << int(Qt::Key_Down) << 1 << 49;
}

void TestFieldNavigation::movesWrapAndStep()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, focused);
    QFETCH(int, value);
    build(3);
    m_fields.at(from)->setFocus();
    QTRY_VERIFY(m_fields.at(from)->hasFocus());
    QVERIFY(FieldNavigation::handleKey(m_fields, key, Commit::Never));
    QTRY_VERIFY(m_fields.at(focused)->hasFocus());
    QCOMPARE(m_fields.at(from)->value(), value);
    // A key that is none of the six is left to the caller.
    QVERIFY(!FieldNavigation::handleKey(m_fields, Qt::Key_A, Commit::OnEveryMove));
}

void TestFieldNavigation::typedTextTakenByTheRulesKeys_data()
{
    QTest::addColumn<Commit>("commit");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("taken");
    const struct {
        const char *name;
        Commit commit;
        bool onReturn, onMove;
    } rules[] = {
        {"never", Commit::Never, false, false},
        {"on Return", Commit::OnReturn, true, false},
        {"on every move", Commit::OnEveryMove, true, true},
    };
    for (const auto &r : rules) {
        QTest::addRow("%s: Return", r.name) << r.commit << int(Qt::Key_Return) << r.onReturn;
        QTest::addRow("%s: Enter", r.name) << r.commit << int(Qt::Key_Enter) << r.onReturn;
        QTest::addRow("%s: Right", r.name) << r.commit << int(Qt::Key_Right) << r.onMove;
        QTest::addRow("%s: Left", r.name) << r.commit << int(Qt::Key_Left) << r.onMove;
    }
}

// A lone field keeps the focus, so only the key itself can take the text.
void TestFieldNavigation::typedTextTakenByTheRulesKeys()
{
    QFETCH(Commit, commit);
    QFETCH(int, key);
    QFETCH(bool, taken);
    build(1);
    NumSpin *spin = m_fields.first();
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("42"));
    QSignalSpy changed(spin, &NumSpin::spinValue_Changed);
    QVERIFY(FieldNavigation::handleKey(m_fields, key, commit));
    QVERIFY(spin->hasFocus());
    QCOMPARE(spin->value(), taken ? 42 : 50);
    QCOMPARE(changed.count(), taken ? 1 : 0);
}

void TestFieldNavigation::nothingFocused_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("swallowed");
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
    QTest::newRow("Right") << int(Qt::Key_Right) << false;
    QTest::newRow("Up") << int(Qt::Key_Up) << false;
}

// No field of the list has the focus (another one has): nothing moves or
// steps; the dialog keys count as used only when the caller asks.
void TestFieldNavigation::nothingFocused()
{
    QFETCH(int, key);
    QFETCH(bool, swallowed);
    build(3);
    m_fields.at(2)->setFocus();
    QTRY_VERIFY(m_fields.at(2)->hasFocus());
    const QList<NumSpin *> others = m_fields.mid(0, 2);
    QVERIFY(!FieldNavigation::handleKey(others, key, Commit::OnEveryMove));
    QCOMPARE(FieldNavigation::handleKey(others, key, Commit::OnEveryMove, true), swallowed);
    QVERIFY(m_fields.at(2)->hasFocus());
    for (NumSpin *s : qAsConst(m_fields))
        QCOMPARE(s->value(), 50);
    QVERIFY(!FieldNavigation::handleKey({}, Qt::Key_Right, Commit::Never));
}

VX_TEST_MAIN(TestFieldNavigation, testmain::widgets())
#include "tst_fieldnavigation.moc"
