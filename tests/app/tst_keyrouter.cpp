// The key router on a page of its own (two walk fields in a strip pane, two
// master-volume fields, a field outside every walk, a slider, a widget that
// records what reaches it, the listening position) and the editor dialogs
// it hands keys to, with keys and wheel turns delivered as the window
// system does, through the application's event filter: which handler takes
// a key or a turn, what is swallowed and what goes on to its target.

#include "tst_input.h"
#include "tst_main.h"
#include "tst_panesupport.h"

#include "CH_GainDlg.h"
#include "DragDelayForm.h"
#include "KeyRouter.h"
#include "MixControl.h"
#include "MixInputDlg.h"
#include "NewDelayDlg.h"
#include "NumSpin.h"
#include "Pane.h"
#include "PaneList.h"
#include "PixmapSlider.h"
#include "SingleGainForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QWheelEvent>
#include <memory>

namespace {

// Every field starts at 50 in a range of 0 to 99 with a step of 1, so a step either way stays in
// range and typing "42" shows up in the outcome as "-8".
NumSpin *newField(QWidget *parent)
{
    auto *spin = new NumSpin(parent);
    spin->setKind(kSpinPlainNumber, false);
    spin->setValueRange(0, 99);
    spin->setStep(1.0);
    spin->setCheckedValue(50);
    return spin;
}

// A pane of the page whose fields take part in the walk of its section.
class FieldPane : public QWidget, public Pane
{
public:
    // Each pane holds two fields side by side. The Pane base is given this widget.
    FieldPane(QWidget *parent, NavigationSection section)
        : QWidget(parent), Pane(this), m_section(section)
    {
        auto *layout = new QHBoxLayout(this);
        for (int i = 0; i < 2; ++i) {
            fields << newField(this);
            layout->addWidget(fields.last());
        }
    }
    // These do nothing because the router only asks a pane for its section and its fields.
    void refreshPane(bool) override {}
    void retranslatePane() override {}
    NavigationSection navigationSection() const override { return m_section; }
    // Both fields are returned whatever the context, so within this pane the walk goes from
    // fields[0] to fields[1].
    QList<NumSpin *> navigationFields(const NavigationContext &) const override { return fields; }

    // This is public so that widget() can map "walk i" and "master i" onto the fields by index.
    QList<NumSpin *> fields;

private:
    // The section places the pane in the walk, whatever its place in the PaneList.
    NavigationSection m_section;
};

// Records the keys and wheel turns that reach it.
class Probe : public QWidget
{
public:
    explicit Probe(QWidget *parent) : QWidget(parent)
    {
        // StrongFocus lets setFocus give it the focus. The minimum size leaves the wheel turns an
        // area to land on.
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(40, 30);
    }
    QStringList seen;

protected:
    // The key is recorded as its QKeySequence text, for example Qt::Key_Up as "Up", which
    // outcome() reports as "probe sees Up". The base handler is not called.
    void keyPressEvent(QKeyEvent *e) override { seen << QKeySequence(e->key()).toString(); }
    void wheelEvent(QWheelEvent *e) override
    {
        seen << QStringLiteral("wheel");
        // The turn is accepted so it stops here and does not go on to the page.
        e->accept();
    }
};

// The application's event filter, as the main dialog is.
class Filter : public QObject
{
public:
    // The filter keeps a reference to the router, so it has to be removed and destroyed before the
    // router is; cleanup() does these steps in that order.
    explicit Filter(KeyRouter &router) : m_router(router) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Events that KeyRouter::routes rejects never reach the router, because && stops there.
        // Returning true swallows the event, and returning false lets it go on to its target.
        return KeyRouter::routes(event) && m_router.filter(watched, event);
    }

private:
    KeyRouter &m_router;
};

} // namespace

class TestKeyRouter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void wheel_data();
    void wheel();

private:
    void open(const QString &editors);
    QWidget *widget(const QString &name);
    bool focusOn(const QString &name);
    // What changed since the snapshot: the focused widget, the fields and
    // slider that stepped or took typed text, what the probe saw, the
    // listening point's move.
    QString outcome();
    void snapshot();

    panetest::CountingHost m_host;
    QWidget *m_page = nullptr;
    FieldPane *m_strip = nullptr;
    FieldPane *m_master = nullptr;
    NumSpin *m_outside = nullptr;
    PixmapSlider *m_slider = nullptr;
    Probe *m_probe = nullptr;
    DragDelayForm *m_listening = nullptr;
    // The router's callback returns a copy of m_open each time it is called. Editors opened after
    // the router was built are therefore still seen.
    PaneList m_panes;
    KeyRouter::OpenEditors m_open;
    // The dialogs own themselves through these pointers, while m_open keeps only raw pointers into
    // them.
    std::unique_ptr<NewDelayDlg> m_delay;
    std::unique_ptr<CH_GainDlg> m_gain;
    std::unique_ptr<MixInputDlg> m_mixer;
    std::unique_ptr<KeyRouter> m_router;
    std::unique_ptr<Filter> m_filter;

    // Holds each field's value, and the slider's, by the name widget() resolves, as they stood at
    // snapshot().
    QHash<QString, int> m_values;
    QPoint m_point;
};

void TestKeyRouter::initTestCase()
{
    // The skin is set once for every row.
    panetest::useDefaultSkin();
}

void TestKeyRouter::init()
{
    // Each row gets a fresh model, a fresh page and a fresh router, all built below.
    ModelFixture::reset(ModelFixture::ClearRequests);
    m_page = new QWidget;
    // The page is 700 wide, and open() places the dialogs from x 720 onward so they never overlap
    // it.
    m_page->resize(700, 420);
    auto *row = new QHBoxLayout;
    m_strip = new FieldPane(m_page, NavigationSection::Strip);
    m_master = new FieldPane(m_page, NavigationSection::MasterVolume);
    m_outside = newField(m_page);
    m_slider = new PixmapSlider(m_page);
    m_slider->setRange(0, 99);
    m_slider->setValue(50, false);
    m_slider->setFixedSize(30, 120);
    // StrongFocus is needed so that focusOn("slider") can give the slider the focus.
    m_slider->setFocusPolicy(Qt::StrongFocus);
    m_probe = new Probe(m_page);
    row->addWidget(m_strip);
    row->addWidget(m_master);
    row->addWidget(m_outside);
    row->addWidget(m_slider);
    row->addWidget(m_probe);
    auto *page = new QVBoxLayout(m_page);
    page->addLayout(row);
    m_listening = new DragDelayForm(m_page);
    m_listening->setFixedSize(260, 299);
    page->addWidget(m_listening);
    // Listed out of their sections' order: the sections decide the walk.
    m_panes = PaneList();
    m_panes.add(m_master, PaneList::LockCover::NotCovered);
    m_panes.add(m_strip, PaneList::LockCover::NotCovered);
    m_open = KeyRouter::OpenEditors();
    m_open.listeningPosition = m_listening;
    // The router is given the page, the panes and a callback that reads the editors open at that
    // moment.
    m_router = std::make_unique<KeyRouter>(m_page, m_panes, [this] { return m_open; });
    // This is called once, after both panes are in m_panes.
    m_router->buildNavigationList();
    m_filter = std::make_unique<Filter>(*m_router);
    // The filter is installed on the application so it sees the events of every window, including
    // the editor dialogs that open() shows later.
    qApp->installEventFilter(m_filter.get());
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
}

void TestKeyRouter::cleanup()
{
    // The filter is removed before the router is destroyed because it holds a reference to it. The
    // router goes before the dialogs and the page its callback points into.
    qApp->removeEventFilter(m_filter.get());
    m_filter.reset();
    m_router.reset();
    m_delay.reset();
    m_gain.reset();
    m_mixer.reset();
    delete m_page;
    m_page = nullptr;
    ModelFixture::reset(ModelFixture::ClearRequests);
}

// The names are matched as substrings, so "delay,gain" opens both dialogs. Each one is placed 40
// px right of the last, starting at x 720: the delay dialog at 720, then the gain dialog at 760. A
// QVERIFY failing inside the lambda only leaves the lambda, and the row is still marked failed.
void TestKeyRouter::open(const QString &editors)
{
    int x = 720;
    const auto place = [&x](QWidget *dlg) {
        dlg->move(x, 0);
        x += 40;
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
    };
    if (editors.contains(QLatin1String("delay"))) {
        m_delay = std::make_unique<NewDelayDlg>();
        m_open.delay = m_delay.get();
        place(m_delay.get());
    }
    if (editors.contains(QLatin1String("gain"))) {
        m_gain = std::make_unique<CH_GainDlg>();
        m_open.gain = m_gain.get();
        place(m_gain.get());
    }
    if (editors.contains(QLatin1String("mixer"))) {
        m_mixer = std::make_unique<MixInputDlg>();
        m_open.mixer = m_mixer.get();
        place(m_mixer.get());
    }
}

QWidget *TestKeyRouter::widget(const QString &name)
{
    // part.value(1) is empty for one-word names, and toInt() makes that 0. An index past the end
    // gives null through QList::value.
    const QStringList part = name.split(QLatin1Char(' '));
    const int i = part.value(1).toInt();
    if (part.first() == QLatin1String("walk"))
        return m_strip->fields.value(i);
    if (part.first() == QLatin1String("master"))
        return m_master->fields.value(i);
    if (name == QLatin1String("outside"))
        return m_outside;
    if (name == QLatin1String("slider"))
        return m_slider;
    if (name == QLatin1String("probe"))
        return m_probe;
    if (name == QLatin1String("listening"))
        return m_listening;
    // The delay dialog's fields in the order of its own walk.
    if (part.first() == QLatin1String("delay") && m_delay)
        return m_delay->findChildren<NumSpin *>().value(i);
    if (part.first() == QLatin1String("gain") && m_gain)
        return m_gain->row(i)->gainSpin();
    // Only the first column of the mixer is used.
    if (part.first() == QLatin1String("mixer") && m_mixer)
        return m_mixer->column(0)->cell(i)->field();
    return nullptr;
}

// The window has to be active before setFocus takes effect. The method returns false instead of
// failing so that the caller's QVERIFY reports the failure, and it waits until the focus has
// really arrived.
bool TestKeyRouter::focusOn(const QString &name)
{
    QWidget *w = widget(name);
    if (!w)
        return false;
    QWidget *top = w->window();
    QApplication::setActiveWindow(top);
    if (!QTest::qWaitForWindowActive(top))
        return false;
    w->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([w] { return w->hasFocus(); });
}

// Fields of closed dialogs are skipped because widget() gives null and the cast of null fails.
// outcome() therefore compares only widgets that existed here.
void TestKeyRouter::snapshot()
{
    m_values.clear();
    const QStringList spins{"walk 0",  "walk 1", "master 0", "master 1", "outside", "delay 0",
                            "delay 1", "gain 0", "gain 1",   "mixer 0",  "mixer 1"};
    for (const QString &name : spins) {
        if (auto *spin = qobject_cast<NumSpin *>(widget(name)))
            m_values.insert(name, spin->value());
    }
    m_values.insert(QStringLiteral("slider"), m_slider->value());
    m_probe->seen.clear();
    m_point = m_listening->pointPosition();
}

// The focus entry comes first. Then each changed value is listed as a signed difference: 50 to 42
// reads "walk 0 -8" and 50 to 51 reads "+1", because the explicit plus is added only to positive
// differences. The probe's log and the point's move come after.
QString TestKeyRouter::outcome()
{
    QStringList out;
    QString focused = QStringLiteral("nothing");
    const QStringList all{"walk 0", "walk 1", "master 0",  "master 1", "outside",
                          "slider", "probe",  "listening", "delay 0",  "delay 1",
                          "gain 0", "gain 1", "mixer 0",   "mixer 1"};
    for (const QString &name : all) {
        if (QWidget *w = widget(name); w && w->hasFocus())
            focused = name;
    }
    out << QStringLiteral("focus ") + focused;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        QWidget *w = widget(it.key());
        // The slider is not a NumSpin. Every other key is one, because snapshot() inserted only
        // names whose cast succeeded.
        const int now = it.key() == QLatin1String("slider") ? m_slider->value()
                                                            : qobject_cast<NumSpin *>(w)->value();
        if (now != it.value())
            out << QStringLiteral("%1 %2%3")
                       .arg(it.key())
                       .arg(now > it.value() ? "+" : "")
                       .arg(now - it.value());
    }
    // Only the entries after the focus entry are sorted, so the order of QHash does not matter.
    // The probe and point entries are added after the sort and so stay at the end.
    std::sort(out.begin() + 1, out.end());
    if (!m_probe->seen.isEmpty())
        out << QStringLiteral("probe sees ") + m_probe->seen.join(QLatin1Char(','));
    if (const QPoint moved = m_listening->pointPosition() - m_point; !moved.isNull())
        out << QStringLiteral("point moves %1,%2").arg(moved.x()).arg(moved.y());
    return out.join(QStringLiteral(", "));
}

void TestKeyRouter::keys_data()
{
    QTest::addColumn<QString>("editors"); // the editor dialogs open
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("typed"); // typed into the focused field first
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("outcome");

    // The keys are stored as int because the column is typed int. keys() casts them back to
    // Qt::Key.
    const int Return = Qt::Key_Return, Up = Qt::Key_Up, Down = Qt::Key_Down, Left = Qt::Key_Left,
              Right = Qt::Key_Right;
    const int Escape = Qt::Key_Escape;
    // The walk: the strip's fields, then the master-volume pane's.
    QTest::newRow("walk, Return: the next field") << "" << false << "walk 0"
                                                  << "" << Return << "focus walk 1";
    // master 1 is the last field of the walk, so Return goes back to the strip's first field.
    QTest::newRow("walk, Return on the last field: wraps") << "" << false << "master 1"
                                                           << "" << Return << "focus walk 0";
    QTest::newRow("walk, Left on the first field: wraps") << "" << false << "walk 0"
                                                          << "" << Left << "focus master 1";
    QTest::newRow("walk, Up: the field steps, once") << "" << false << "walk 1"
                                                     << "" << Up << "focus walk 1, walk 1 +1";
    QTest::newRow("walk, Return commits the typed text")
        << "" << false << "walk 0"
        << "42" << Return << "focus walk 1, walk 0 -8";
    // With the lock set, Return on master 1 goes to master 0 instead of walk 0.
    QTest::newRow("locked: the master-volume fields walk among themselves")
        << "" << true << "master 1"
        << "" << Return << "focus master 0";
    // Outside the walk.
    QTest::newRow("page slider, Up: the slider steps, once")
        << "" << false << "slider"
        << "" << Up << "focus slider, slider +1";
    // Return commits 42 (50 to 42, so -8), but the focus stays and nothing moves.
    QTest::newRow("field outside the walk, Return: committed, swallowed")
        << "" << false << "outside"
        << "42" << Return << "focus outside, outside -8";
    QTest::newRow("own window, Escape: swallowed") << "" << false << "probe"
                                                   << "" << Escape << "focus probe";
    QTest::newRow("own window, Return: swallowed") << "" << false << "probe"
                                                   << "" << Return << "focus probe";
    QTest::newRow("a key nobody takes goes on") << "" << false << "probe"
                                                << "" << Up << "focus probe, probe sees Up";
    QTest::newRow("listening position focused: it takes Left")
        << "" << false << "listening"
        << "" << Left << "focus listening, point moves -1,0";
    // The editor dialogs, in their order.
    QTest::newRow("delay dialog, Right: its next field") << "delay" << false << "delay 0"
                                                         << "" << Right << "focus delay 1";
    // The key goes to the delay dialog even though a gain field has the focus, so the gain field
    // keeps it.
    QTest::newRow(
        "delay and gain dialogs open: the delay dialog answers, the gain field keeps the focus")
        << "delay,gain" << false << "gain 0"
        << "" << Right << "focus gain 0";
    QTest::newRow("gain dialog, Right: its next field") << "gain" << false << "gain 0"
                                                        << "" << Right << "focus gain 1";
    QTest::newRow("gain dialog, Down: its field steps, once")
        << "gain" << false << "gain 0"
        << "" << Down << "focus gain 0, gain 0 -1";
    QTest::newRow("gain and mixer dialogs open: the gain dialog answers")
        << "gain,mixer" << false << "mixer 0"
        << "" << Right << "focus mixer 0";
    QTest::newRow("mixer dialog, Right: its next field") << "mixer" << false << "mixer 0"
                                                         << "" << Right << "focus mixer 1";
    // With all three dialogs open, a focused walk field still takes the key.
    QTest::newRow("a walk field goes before the dialogs") << "delay,gain,mixer" << false << "walk 0"
                                                          << "" << Right << "focus walk 1";
}

void TestKeyRouter::keys()
{
    QFETCH(QString, editors);
    QFETCH(bool, locked);
    QFETCH(QString, focus);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, outcome);

    open(editors);
    g_Locked = locked;
    QVERIFY(focusOn(focus));
    if (!typed.isEmpty()) {
        // selectAll makes the typed digits replace "50". The text is only committed when the key
        // is pressed, which is why the commit shows up as -8 after the snapshot.
        auto *edit = widget(focus)->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
    }
    snapshot();
    // The key is sent to the window handle, not the widget, so it comes in through the application
    // and its event filter as real input does.
    QTest::keyClick(widget(focus)->window()->windowHandle(), Qt::Key(key));
    QCOMPARE(this->outcome(), outcome);
    g_Locked = false;
}

void TestKeyRouter::wheel_data()
{
    QTest::addColumn<QString>("editors");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("under"); // the widget under the pointer
    QTest::addColumn<int>("steps");     // notches, up positive
    QTest::addColumn<QString>("outcome");

    QTest::newRow("over the focused field: it steps once a notch")
        << ""
        << "walk 0"
        << "walk 0" << 1 << "focus walk 0, walk 0 +1";
    QTest::newRow("down") << ""
                          << "walk 0"
                          << "walk 0" << -2 << "focus walk 0, walk 0 -2";
    // The pointer is over the probe, yet the focused field steps and the probe logs nothing.
    QTest::newRow("elsewhere: the focused field steps, nothing else sees it")
        << ""
        << "walk 1"
        << "probe" << 1 << "focus walk 1, walk 1 +1";
    QTest::newRow("a field outside the walk steps too")
        << ""
        << "outside"
        << "probe" << 1 << "focus outside, outside +1";
    QTest::newRow("the focused slider steps") << ""
                                              << "slider"
                                              << "probe" << -1 << "focus slider, slider -1";
    QTest::newRow("nothing that steps focused: the turn goes on")
        << ""
        << "probe"
        << "probe" << 1 << "focus probe, probe sees wheel";
    // (The row's second field shows the same delay in inches.)
    QTest::newRow("delay dialog: its focused field steps")
        << "delay"
        << "delay 0"
        << "delay 0" << 1 << "focus delay 0, delay 0 +1, delay 1 +1";
    QTest::newRow("gain dialog: its focused field steps")
        << "gain"
        << "gain 1"
        << "gain 1" << -1 << "focus gain 1, gain 1 -1";
    QTest::newRow("mixer dialog: its focused field steps")
        << "mixer"
        << "mixer 1"
        << "mixer 1" << 1 << "focus mixer 1, mixer 1 +1";
}

void TestKeyRouter::wheel()
{
    QFETCH(QString, editors);
    QFETCH(QString, focus);
    QFETCH(QString, under);
    QFETCH(int, steps);
    QFETCH(QString, outcome);

    open(editors);
    QVERIFY(focusOn(focus));
    snapshot();
    // steps notches are turned with the pointer over the widget named by under.
    input::wheelNotch(widget(under), steps);
    QCOMPARE(this->outcome(), outcome);
}

VX_TEST_MAIN(TestKeyRouter, testmain::widgets())

#include "tst_keyrouter.moc"
