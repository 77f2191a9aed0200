// The page's pane list on its own: the order that adding and adding after
// give, and that a refresh, a retranslation, a lock and a change of the model
// reach the listed panes in that order, each pane once, and the lock each
// covered pane once.

#include "tst_main.h"
#include "tst_modelfixture.h"

#include "records/DeviceData.h"
#include "edit/ModelChange.h"
#include "Pane.h"
#include "PaneList.h"

#include <QWidget>
#include <map>
#include <memory>

namespace {

// A pane that writes each call it takes into a shared log as "<name><call>".
class LogPane : public QWidget, public Pane
{
public:
    LogPane(const QString &name, QStringList *log) : Pane(this), m_name(name), m_log(log) {}
    void refreshPane(bool channelOnly) override { m_log->append(m_name + (channelOnly ? "c" : "r")); }
    void retranslatePane() override { m_log->append(m_name + "t"); }
    void modelChanged(const ModelChange &) override { m_log->append(m_name + "m"); }

protected:
    void paneLockChanged(bool locked) override { m_log->append(m_name + (locked ? "L" : "U")); }

private:
    QString m_name;
    QStringList *m_log;
};

} // namespace

class TestPaneList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listing_data();
    void listing();
    void lockedWhileListed();

private:
    // Runs a script of additions, each word one call: "a" lists pane a,
    // "a-" lists it not covered, "a>b" lists a after b, "0" lists null.
    void run(const QString &script);
    QString order() const;
    QString logged();

    std::map<QString, std::unique_ptr<LogPane>> m_made;
    QStringList m_log;
    PaneList m_list;
};

void TestPaneList::init()
{
    ModelFixture::reset(ModelFixture::ClearRequests);
    m_list = PaneList();
    m_made.clear();
    m_log.clear();
}

void TestPaneList::cleanup()
{
    m_list = PaneList();
    m_made.clear();
    ModelFixture::reset(ModelFixture::ClearRequests);
}

void TestPaneList::run(const QString &script)
{
    auto pane = [this](const QString &name) -> LogPane * {
        if (name == QLatin1String("0"))
            return nullptr;
        std::unique_ptr<LogPane> &made = m_made[name];
        if (!made)
            made = std::make_unique<LogPane>(name, &m_log);
        return made.get();
    };
    for (const QString &word : script.split(' ', Qt::SkipEmptyParts)) {
        if (word.contains('>')) {
            const QStringList two = word.split('>');
            m_list.addAfter(pane(two.at(0)), pane(two.at(1)));
        } else if (word.endsWith('-')) {
            m_list.add(pane(word.chopped(1)), PaneList::LockCover::NotCovered);
        } else {
            m_list.add(pane(word));
        }
    }
}

QString TestPaneList::order() const
{
    QString names;
    for (const Pane *pane : m_list.panes())
        names += static_cast<const LogPane *>(pane)->objectName();
    return names;
}

QString TestPaneList::logged()
{
    const QString joined = m_log.join(' ');
    m_log.clear();
    return joined;
}

void TestPaneList::listing_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("order");   // the list, one letter a pane
    QTest::addColumn<QString>("covered"); // the panes the lock reaches

    QTest::newRow("added in turn") << "a b c" << "abc" << "abc";
    QTest::newRow("not covered") << "a b- c-" << "abc" << "a";
    QTest::newRow("after the first") << "a b c d>a" << "adbc" << "abcd";
    QTest::newRow("after the last") << "a b b>a c>b" << "abc" << "abc";
    QTest::newRow("after one added after") << "a b c>a d>c" << "acdb" << "abcd";
    QTest::newRow("after one not listed") << "a b c>x" << "abc" << "abc";
    QTest::newRow("after null") << "a b c>0" << "abc" << "abc";
    // A pane is listed once: adding it again, also after another pane or
    // not covered, moves nothing and covers nothing.
    QTest::newRow("listed again") << "a b c a c>a b-" << "abc" << "abc";
    QTest::newRow("not covered, then again") << "a- b a" << "ab" << "b";
    QTest::newRow("null") << "0 a 0 0>a" << "a" << "a";
}

void TestPaneList::listing()
{
    QFETCH(QString, script);
    QFETCH(QString, order);
    QFETCH(QString, covered);
    run(script);
    for (auto &made : m_made)
        made.second->setObjectName(made.first);
    QCOMPARE(this->order(), order);
    QCOMPARE(logged(), QString()); // unlocked data: listing locks nothing

    auto each = [&order](const QString &call) {
        QStringList calls;
        for (const QChar name : order)
            calls << name + call;
        return calls.join(' ');
    };
    // Every pane once, in the list's order.
    m_list.refresh(false);
    QCOMPARE(logged(), each("r"));
    m_list.refresh(true);
    QCOMPARE(logged(), each("c"));
    m_list.retranslate();
    QCOMPARE(logged(), each("t"));
    m_list.deliver(ModelChange::everything());
    QCOMPARE(logged(), each("m"));

    // The lock and its end reach each covered pane once (in the order they
    // were listed).
    auto lockCalls = [&covered](const QString &call) {
        QStringList calls;
        for (const QChar name : covered)
            calls << name + call;
        return calls;
    };
    auto sorted = [this] {
        QStringList calls = logged().split(' ', Qt::SkipEmptyParts);
        calls.sort();
        return calls;
    };
    m_list.lock(true);
    QCOMPARE(sorted(), lockCalls("L"));
    for (auto &made : m_made) {
        const bool listed = order.contains(made.first);
        QCOMPARE(made.second->isPaneLocked(), listed && covered.contains(made.first));
    }
    m_list.lock(false);
    QCOMPARE(sorted(), lockCalls("U"));
    QCOMPARE(m_list.lockedPanes().size(), covered.size());
}

void TestPaneList::lockedWhileListed()
{
    // A covered pane listed while the data are locked starts locked; one not
    // covered does not.
    g_Locked = true;
    run("a b- c>a");
    QCOMPARE(logged(), QStringLiteral("aL cL"));
    g_Locked = false;
}

VX_TEST_MAIN(TestPaneList, testmain::widgets())
#include "tst_panelist.moc"
