// The program used as a user uses it. run_xsuite.sh starts the real program
// on its own X server against the simulated processor with its frame log;
// this driver clicks each kind of button, turns the wheel one notch up and
// down on each kind of number field and slider of the main window and of
// the delay dialog and the mixer that it opens, types values ended by
// Return and by Tab and chooses list entries, all with real X input
// (xdotool). After each step it waits on the frame log until the link is
// idle again and compares what the processor received with what the step
// must change there: one notch up on a band's gain is one write of that
// band with the gain one raw step up, followed only by the name "Custom"
// and preset number 0 that every sent EQ, crossover or mix edit brings.
// It also checks the window's picture: 1280 x 730 at 100 %, drawn (and so
// the open dialog's). Where the controls lie it asks the program's own
// layout code (xsuite_layout.h); where a dialog opened, the X server.
#include "tst_tarnexsupport.h"

#include "records/Conversions.h"
#include "edit/ModelEdit.h"
#include "xsuite_frames.h"
#include "xsuite_layout.h"
#include "xsuite_x11.h"

#include <QFile>

#include <algorithm>
#include <functional>

using namespace xsuite;

namespace {

// What the suite remembers of the program's saved gains (the band bypass
// and the whole-EQ bypass keep them to restore).
struct Memo {
    uint16_t bandSaved[kBandCount] = {};
    uint16_t eqSaved[kBandCount] = {};
};
using Effect = std::function<void(DeviceImage &, Memo &)>;

enum class Act {
    Click,  // a click on the control
    Notch,  // a wheel notch over it (after a click that focuses it)
    Type,   // a click, Ctrl+A, the text, then Return or Tab
    Choose, // a click that opens its list or menu, a click on an entry
    Answer, // a click that opens a dialog, clicks on its buttons
    Open,   // a click that opens an editor dialog, which stays open
    Close,  // a click on the open editor dialog's close button
};

// Where a click on a control lands: its centre, or a few pixels inside the
// low end of a slider (bottom, or left when it lies) or its high end.
enum class Side { Centre, LowEnd, HighEnd };

struct Step {
    Step(const char *l, Act a, Control c, Effect e)
        : label(l), act(a), control(c), effect(std::move(e))
    {}
    const char *label;
    Act act;
    Control control;
    Effect effect;          // what the processor must then hold; none: it receives nothing
    bool up = true;         // Notch: the direction
    bool focusFirst = true; // Notch: click the control first
    Control over = {nullptr, 0, nullptr}; // Notch: turned over this one instead
    Side side = Side::Centre;             // Click: where on the control
    QString text;           // Type
    QString key;            // Type: "Return" or "Tab"
    int row = -1;           // Choose: the entry
    LayoutProbe::Dialog dialog = LayoutProbe::OkCancelBox; // Answer: the dialog
    QVector<const char *> buttons;                         // and its buttons
    Window opens = Window::Main;                           // Open: the dialog
    QVector<Control> then; // clicked in turn once the step's list, menu or box closed
};

Step clickOn(const char *label, Control c, Effect e)
{
    Step s(label, Act::Click, c, std::move(e));
    return s;
}

// A click beside a slider's handle, at the end given: one step towards it.
Step sliderClick(const char *label, Control c, Effect e, Side side = Side::LowEnd)
{
    Step s = clickOn(label, c, std::move(e));
    s.side = side;
    return s;
}

Step notch(const char *label, Control c, bool up, Effect e, bool focusFirst = true)
{
    Step s(label, Act::Notch, c, std::move(e));
    s.up = up;
    s.focusFirst = focusFirst;
    return s;
}

// A notch with the pointer over another control once a click focused this
// one: the focused control takes it.
Step notchOver(const char *label, Control c, Control over, bool up, Effect e)
{
    Step s = notch(label, c, up, std::move(e));
    s.over = over;
    return s;
}

Step typed(const char *label, Control c, const char *text, const char *key, Effect e)
{
    Step s(label, Act::Type, c, std::move(e));
    s.text = QString::fromUtf8(text);
    s.key = QString::fromLatin1(key);
    return s;
}

Step choose(const char *label, Control c, int row, Effect e)
{
    Step s(label, Act::Choose, c, std::move(e));
    s.row = row;
    return s;
}

Step answered(const char *label, Control c, LayoutProbe::Dialog dialog,
              QVector<const char *> buttons, Effect e)
{
    Step s(label, Act::Answer, c, std::move(e));
    s.dialog = dialog;
    s.buttons = std::move(buttons);
    return s;
}

// A step whose own input sends nothing (a link choice) and clicks after it,
// the last of which shows what it did.
Step andThen(Step s, QVector<Control> then)
{
    s.then = std::move(then);
    return s;
}
Step andThen(Step s, Control then)
{
    return andThen(std::move(s), QVector<Control>{then});
}

// An editor dialog opened by a click on its button on the page, and closed
// by its own close button: neither sends anything.
Step opens(const char *label, Control button, Window dialog)
{
    Step s(label, Act::Open, button, nullptr);
    s.opens = dialog;
    return s;
}
Step closes(const char *label, Control button)
{
    return Step(label, Act::Close, button, nullptr);
}

// Effects on output 1 (the current one) and on the system bytes.
Effect band(int b, std::function<void(EqBand &)> change)
{
    return [b, change](DeviceImage &d, Memo &) { change(d.out[0].band[b]); };
}
Effect bandGain(int b, int delta)
{
    return band(b, [delta](EqBand &e) { e.setGainValue(uint16_t(e.gainValue() + delta)); });
}
Effect stripGain(int out, int delta)
{
    return [out, delta](DeviceImage &d, Memo &) {
        d.out[out].main.setGain(uint16_t(d.out[out].main.gain() + delta));
    };
}
Effect masterVolume(int delta)
{
    return [delta](DeviceImage &d, Memo &) {
        d.sys[ModelEdit::masterVolumeByte(d.sys[kSysSource])] += delta;
    };
}
Effect setMasterVolume(int raw)
{
    return [raw](DeviceImage &d, Memo &) {
        d.sys[ModelEdit::masterVolumeByte(d.sys[kSysSource])] = uint8_t(raw);
    };
}
// One wheel step of a crossover frequency: a Hz at a time up to 50 Hz,
// above that from one frequency of the grid to the next.
Effect crossoverStep(bool up)
{
    return [up](DeviceImage &d, Memo &) {
        CrossoverItem &x = d.out[0].crossover;
        const int v = x.hpFreq();
        int next = v + (up ? 1 : -1);
        if (v > 50) {
            const int i = std::clamp(nearestGridIndex(v), 0, kGridSize - 1);
            next = up ? std::min(int(g_GridFreqs[size_t(std::min(i + 1, kGridSize - 1))]), kFreqMax)
                      : std::max(int(g_GridFreqs[size_t(std::max(i - 1, 0))]), kFreqMin);
        }
        x.setHpFreq(uint16_t(next));
    };
}
Effect soloOnly(int soloed)
{
    return [soloed](DeviceImage &d, Memo &) {
        for (int o = 0; o < kOutputCount; ++o)
            d.out[o].main.soundOn = o == soloed ? 1 : 0;
    };
}
Effect allSounding()
{
    return [](DeviceImage &d, Memo &) {
        for (OutputRecord &o : d.out)
            o.main.soundOn = 1;
    };
}
Effect bandBypass(int b)
{
    return [b](DeviceImage &d, Memo &m) {
        EqBand &e = d.out[0].band[b];
        if (e.gainValue() != kGainZero) {
            m.bandSaved[b] = e.gainValue();
            e.setGainValue(kGainZero);
        } else {
            e.setGainValue(m.bandSaved[b]);
        }
    };
}
Effect eqBypass(bool restore)
{
    return [restore](DeviceImage &d, Memo &m) {
        for (int b = 0; b < kBandCount; ++b) {
            EqBand &e = d.out[0].band[b];
            if (restore) {
                e.setGainValue(m.eqSaved[b]);
            } else {
                m.eqSaved[b] = e.gainValue();
                e.setGainValue(kGainZero);
            }
        }
    };
}
Effect delay(int out, int delta)
{
    return [out, delta](DeviceImage &d, Memo &) {
        d.out[out].main.setDelay(uint16_t(d.out[out].main.delay() + delta));
    };
}
Effect setDelay(int out, int samples)
{
    return [out, samples](DeviceImage &d, Memo &) { d.out[out].main.setDelay(uint16_t(samples)); };
}
Effect polarity(std::initializer_list<int> outs)
{
    const QVector<int> list(outs);
    return [list](DeviceImage &d, Memo &) {
        for (int o : list)
            d.out[o].main.polarity = d.out[o].main.polarity ? 0 : 1;
    };
}
// Two effects of one step.
Effect both(Effect a, Effect b)
{
    return [a, b](DeviceImage &d, Memo &m) {
        a(d, m);
        b(d, m);
    };
}
// The cells of a mixer column hold inputs 0..3, 6 and 7.
int cellInput(int cell)
{
    return cell < 4 ? cell : cell + 2;
}
Effect mixLevel(int out, int cell, int delta)
{
    return [out, cell, delta](DeviceImage &d, Memo &) {
        d.out[out].mixA.level[cellInput(cell)] += delta;
    };
}
Effect setMixLevel(int out, int cell, int level)
{
    return [out, cell, level](DeviceImage &d, Memo &) {
        d.out[out].mixA.level[cellInput(cell)] = uint8_t(level);
    };
}

Effect eqReset()
{
    return [](DeviceImage &d, Memo &) {
        for (int b = 0; b < kBandCount; ++b) {
            const EqBand &def = g_DefaultData.out[0].band[b];
            EqBand &e = d.out[0].band[b];
            e.setFrequency(def.frequency());
            e.setGainValue(def.gainValue());
            e.setBandwidth(def.bandwidth());
        }
        d.out[0].band[phaseBandIndex(0)].type = kBandTypePeak;
    };
}

Control strip(int i, const char *name)
{
    return {"CH_OutRoute", i, name};
}
Control column(int i, const char *name)
{
    return {"OutEQControls", i, name};
}
Control crossover(const char *name)
{
    return {"HLP_Dlg", 0, name};
}
Control master(const char *name)
{
    return {"MainGain_Dlg", 0, name};
}
Control page(const char *name)
{
    return {"TARNEX", 0, name};
}
Control delayRow(int out, const char *name)
{
    return {"SingleDelayForm", out, name, Window::Delay};
}
Control delayDialog(const char *name)
{
    return {"NewDelayDlg", 0, name, Window::Delay};
}
Control mixCell(int out, int cell, const char *name)
{
    return {"MixControl", 6 * out + cell, name, Window::Mixer};
}
Control mixer(const char *name)
{
    return {"MixInputDlg", 0, name, Window::Mixer};
}

// The steps, in order; output 1 is the current output throughout. Each
// starts where the one before left the processor.
const QVector<Step> &steps()
{
    static const QVector<Step> table = {
        // Image push buttons and the check-box-like solo of the strips.
        clickOn("mute, strip 1", strip(0, "QCH_B_Mute"),
                [](DeviceImage &d, Memo &) { d.out[0].main.soundOn ^= 1; }),
        clickOn("mute again, strip 1", strip(0, "QCH_B_Mute"),
                [](DeviceImage &d, Memo &) { d.out[0].main.soundOn ^= 1; }),
        clickOn("polarity, strip 2", strip(1, "QCH_B_Pharse"),
                [](DeviceImage &d, Memo &) { d.out[1].main.polarity ^= 1; }),
        clickOn("solo, strip 3", strip(2, "QRbtn_Solo"), soloOnly(2)),
        clickOn("solo off, strip 3", strip(2, "QRbtn_Solo"), allSounding()),

        // One wheel notch on each kind of number field and slider.
        notch("EQ gain, up", column(0, "QSpin_EQDB"), true, bandGain(0, +1)),
        notch("EQ gain, down", column(0, "QSpin_EQDB"), false, bandGain(0, -1)),
        notch("EQ Q, up", column(1, "QSpin_EQBW"), true,
              band(1, [](EqBand &e) { e.setBandwidth(uint16_t(e.bandwidth() + 1)); })),
        notch("EQ Q, down", column(1, "QSpin_EQBW"), false,
              band(1, [](EqBand &e) { e.setBandwidth(uint16_t(e.bandwidth() - 1)); })),
        notch("EQ frequency, up", column(2, "QSpin_Freq"), true,
              band(2, [](EqBand &e) { e.setFrequency(uint16_t(e.frequency() + 1)); })),
        notch("EQ frequency, down", column(2, "QSpin_Freq"), false,
              band(2, [](EqBand &e) { e.setFrequency(uint16_t(e.frequency() - 1)); })),
        // A click beside a slider's handle moves it one step and focuses the
        // control, whose wheel then steps it.
        sliderClick("EQ slider, click below the handle", column(3, "QSlider_DB"), bandGain(3, -1)),
        notch("EQ slider, up", column(3, "QSlider_DB"), true, bandGain(3, +1), false),
        notch("EQ slider, down", column(3, "QSlider_DB"), false, bandGain(3, -1), false),
        notch("strip gain, down", strip(2, "QSpin_CH_Gain"), false, stripGain(2, -1)),
        notch("strip gain, up", strip(2, "QSpin_CH_Gain"), true, stripGain(2, +1)),
        // Over the input list the focused field still takes the notch, and
        // the source stays.
        notchOver("strip gain, down over the input list", strip(2, "QSpin_CH_Gain"),
                  {"InputSourceDlg", 0, "Qcom_InputSource"}, false, stripGain(2, -1)),
        notchOver("strip gain, up over the EQ graph", strip(2, "QSpin_CH_Gain"),
                  page("QOutputEQ_Map"), true, stripGain(2, +1)),
        sliderClick("strip slider, click below the handle", strip(3, "QSlider_Gain"),
                    stripGain(3, -1)),
        notch("strip slider, up", strip(3, "QSlider_Gain"), true, stripGain(3, +1), false),
        notch("strip slider, down", strip(3, "QSlider_Gain"), false, stripGain(3, -1), false),
        notch("crossover frequency, up", crossover("QSP_Hi_Freq"), true, crossoverStep(true)),
        notch("crossover frequency, down", crossover("QSP_Hi_Freq"), false, crossoverStep(false)),
        notch("master volume, up", master("QSP_Gain"), true, masterVolume(+1)),
        notch("master volume, down", master("QSP_Gain"), false, masterVolume(-1)),
        sliderClick("master slider, click below the handle", master("QSlider_Gain"),
                    masterVolume(-1)),
        notch("master slider, up", master("QSlider_Gain"), true, masterVolume(+1), false),
        notch("master slider, down", master("QSlider_Gain"), false, masterVolume(-1), false),

        // Typed values, ended by Return and by Tab.
        typed("EQ gain 3, Return", column(4, "QSpin_EQDB"), "3", "Return",
              band(4, [](EqBand &e) { e.setGainValue(kGainZero + 30); })),
        typed("EQ frequency 1200, Tab", column(4, "QSpin_Freq"), "1200", "Tab",
              band(4, [](EqBand &e) { e.setFrequency(1200); })),
        typed("strip gain -5, Tab", strip(0, "QSpin_CH_Gain"), "-5", "Tab",
              [](DeviceImage &d, Memo &) { d.out[0].main.setGain(kOutputGainMax - 50); }),
        typed("strip phase 90, Return", strip(0, "QSP_Phase"), "90", "Return",
              band(phaseBandIndex(0),
                   [](EqBand &e) {
                       e.type = kBandTypeAllPass;
                       e.setFrequency(kBassPhaseOff + 45);
                       e.setBandwidth(kBassPhaseBandwidth);
                   })),
        typed("crossover frequency 120, Return", crossover("QSP_Hi_Freq"), "120", "Return",
              [](DeviceImage &d, Memo &) { d.out[0].crossover.setHpFreq(120); }),
        typed("master volume -10, Tab", master("QSP_Gain"), "-10", "Tab", setMasterVolume(50)),

        // List entries.
        choose("crossover slope list, 24dB/Oct", crossover("QComBox_HiOct"), 3,
               [](DeviceImage &d, Memo &) { d.out[0].crossover.hpSlope = 3; }),
        choose("input source list, Bluetooth", {"InputSourceDlg", 0, "Qcom_InputSource"}, 1,
               [](DeviceImage &d, Memo &) { d.sys[kSysSource] = kSourceBluetooth; }),

        // A menu button: the link menu of a strip. Its choice sends nothing;
        // the mute that follows shows it (linked outputs mute together).
        andThen(choose("link menu, default link; mute, strip 1", strip(0, "QBtn_Link"), 1,
                       [](DeviceImage &d, Memo &) {
                           d.out[0].main.soundOn = d.out[1].main.soundOn = 0;
                       }),
                strip(0, "QCH_B_Mute")),
        andThen(choose("link menu, cancel the link; mute, strip 1", strip(0, "QBtn_Link"), 0,
                       [](DeviceImage &d, Memo &) { d.out[0].main.soundOn = 1; }),
                strip(0, "QCH_B_Mute")),
        clickOn("mute, strip 2", strip(1, "QCH_B_Mute"),
                [](DeviceImage &d, Memo &) { d.out[1].main.soundOn = 1; }),

        // The EQ page's buttons: a band's bypass, the left/right link with
        // its direction question, the whole EQ's bypass and restore, and the
        // reset, the last three answered in their box.
        clickOn("band bypass", column(4, "QB_ByPass"), bandBypass(4)),
        clickOn("band bypass again", column(4, "QB_ByPass"), bandBypass(4)),
        // The default channel types pair outputs 1-2, 3-4 and 5-6; only
        // output 1's bands differ from its partner's.
        answered(
            "L/R link, left to right", page("QBtn_RL_Link"), LayoutProbe::LinkDirection,
            {"QRB_LeftToRight", "QB_next"},
            [](DeviceImage &d, Memo &) { std::copy_n(d.out[0].band, kBandCount, d.out[1].band); }),
        // Pressed again it unlinks: the band bypass after it stays on output 1.
        andThen(clickOn("L/R link again; band bypass", page("QBtn_RL_Link"), bandBypass(4)),
                column(4, "QB_ByPass")),
        clickOn("band bypass again, unlinked", column(4, "QB_ByPass"), bandBypass(4)),
        answered("EQ bypass, Yes", page("QBtn_EQ_Bypass"), LayoutProbe::YesNoBox, {"QB_next"},
                 eqBypass(false)),
        answered("EQ restore, Yes", page("QBtn_EQ_Bypass"), LayoutProbe::YesNoBox, {"QB_next"},
                 eqBypass(true)),
        answered("EQ reset, OK", page("QBtn_EQ_Reset"), LayoutProbe::OkCancelBox, {"QB_next"},
                 eqReset()),

        // The delay dialog. Its rows write the outputs' main items (delay
        // and polarity), which keep the name. All outputs start at delay 0.
        opens("delay dialog, open", page("QBtn_Delay"), Window::Delay),
        notch("delay ms, up, row 1", delayRow(0, "QSpin_DelayMS"), true, delay(0, +1)),
        notch("delay ms, down, row 1", delayRow(0, "QSpin_DelayMS"), false, delay(0, -1)),
        // The slider lies; at 0 its handle is at the left end.
        sliderClick("delay slider, click right of the handle, row 2", delayRow(1, "QSlider_Delay"),
                    delay(1, +1), Side::HighEnd),
        notch("delay slider, up, row 2", delayRow(1, "QSlider_Delay"), true, delay(1, +1), false),
        notch("delay slider, down, row 2", delayRow(1, "QSlider_Delay"), false, delay(1, -1),
              false),
        // At the stored 25 degrees sound travels 346 m/s: 50 cm is 1.445 ms,
        // 69.4 samples; 30 inch (0.762 m) 2.202 ms, 105.7 samples.
        typed("delay 50 cm, Return, row 3", delayRow(2, "QSpin_DelayCM"), "50", "Return",
              setDelay(2, 69)),
        typed("delay 30 inch, Tab, row 4", delayRow(3, "QSpin_DelayINCH"), "30", "Tab",
              setDelay(3, 106)),
        clickOn("delay polarity, row 5", delayRow(4, "QBtn_Phase"), polarity({4})),
        // Group A on rows 1 and 2 sends nothing; the polarity and the delay
        // of row 1 then move row 2's too.
        andThen(clickOn("delay link A, rows 1 and 2; polarity, row 1", delayRow(0, "QBtn_GroudA"),
                        polarity({0, 1})),
                {delayRow(1, "QBtn_GroudA"), delayRow(0, "QBtn_Phase")}),
        notch("delay ms, up, row 1 linked to row 2", delayRow(0, "QSpin_DelayMS"), true,
              both(delay(0, +1), delay(1, +1))),
        andThen(clickOn("delay link A off, rows 1 and 2; polarity, row 1",
                        delayRow(0, "QBtn_GroudA"), polarity({0})),
                {delayRow(1, "QBtn_GroudA"), delayRow(0, "QBtn_Phase")}),
        closes("delay dialog, close button", delayDialog("QB_CloseDlg")),

        // The mixer: a level is a byte of the output's first mix item, and a
        // sent mix names the data "Custom". Output 1 takes all of input 1
        // and none of input 2.
        opens("mixer, open", page("QBtn_Mixer"), Window::Mixer),
        notch("mix level, up, output 1 input 2", mixCell(0, 1, "QSP_MixEdit"), true,
              mixLevel(0, 1, +1)),
        notch("mix level, down, output 1 input 2", mixCell(0, 1, "QSP_MixEdit"), false,
              mixLevel(0, 1, -1)),
        typed("mix level 37, Return, output 2 input 3", mixCell(1, 2, "QSP_MixEdit"), "37",
              "Return", setMixLevel(1, 2, 37)),
        sliderClick("mix slider, click left of the handle, output 1 input 1",
                    mixCell(0, 0, "QSlider_Mix"), mixLevel(0, 0, -1)),
        closes("mixer, close button", mixer("QB_CloseDlg")),
    };
    return table;
}

// The windows' sizes at 100 %, as their forms give them.
QSize formSize(Window w)
{
    switch (w) {
    case Window::Delay:
        return QSize(880, 448);
    case Window::Mixer:
        return QSize(844, 479);
    case Window::Main:
        break;
    }
    return QSize(1280, 730);
}

QString describeAll(const QList<ItemWrite> &writes)
{
    QStringList lines;
    for (const ItemWrite &w : writes)
        lines << QStringLiteral("    ") + w.describe();
    return lines.isEmpty() ? QStringLiteral("    (none)") : lines.join(QLatin1Char('\n'));
}

} // namespace

class TestRealInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eachStep_data();
    void eachStep();
    void closeButtonEndsTheProgram();

private:
    bool programRunning() const;
    QList<XWindow> otherWindows() const;
    bool waitForWindow(XWindow *found, QString *why);
    bool waitForFrames(int dataFrames, QList<Frame> *frames, QString *why);
    bool waitUntilClosed(const XWindow &window);
    QPoint onScreen(const Control &c, Side side = Side::Centre) const;
    bool perform(const Step &step, QString *why);
    void checkPicture();

    qint64 m_pid = 0;
    std::unique_ptr<FrameLog> m_log;
    LayoutProbe m_layout;
    XWindow m_main;
    // The editor dialog that is open, and which one.
    XWindow m_dialog;
    Window m_dialogKind = Window::Main;
    DeviceImage m_device;
    Memo m_memo;
};

bool TestRealInput::programRunning() const
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    const int close = s.lastIndexOf(')');
    return close > 0 && s.size() > close + 2 && s.at(close + 2) != 'Z' && s.at(close + 2) != 'X';
}

// The windows besides the main window and the open editor dialog: lists,
// menus, boxes, or a dialog that is opening.
QList<XWindow> TestRealInput::otherWindows() const
{
    QList<XWindow> others = visibleWindows(m_pid);
    others.erase(std::remove_if(
                     others.begin(), others.end(),
                     [this](const XWindow &w) { return w.id == m_main.id || w.id == m_dialog.id; }),
                 others.end());
    return others;
}

bool TestRealInput::waitUntilClosed(const XWindow &window)
{
    return QTest::qWaitFor(
        [&] {
            const QList<XWindow> windows = visibleWindows(m_pid);
            return std::none_of(windows.begin(), windows.end(),
                                [&](const XWindow &w) { return w.id == window.id; });
        },
        kWaitLimitMs);
}

void TestRealInput::initTestCase()
{
    QString missing;
    QVERIFY2(toolsPresent(&missing), qPrintable(missing + QStringLiteral(" is missing")));
    m_pid = qEnvironmentVariable("XSUITE_PROGRAM_PID").toLongLong();
    const QString logPath = qEnvironmentVariable("XSUITE_FRAME_LOG");
    QVERIFY2(m_pid > 0 && !logPath.isEmpty() && !qEnvironmentVariableIsEmpty("DISPLAY"),
             "run through run_xsuite.sh, which starts the program and its X server");
    m_log = std::make_unique<FrameLog>(logPath);
    QVERIFY(m_layout.build());

    // The main window maps; the program links to the processor by itself
    // and reads everything; the loading shade is gone again.
    QList<XWindow> windows;
    QVERIFY2(QTest::qWaitFor(
                 [&] { return !programRunning() || !(windows = visibleWindows(m_pid)).isEmpty(); },
                 kWaitLimitMs),
             "the program's window did not map");
    QVERIFY2(programRunning(), "the program ended");
    m_main =
        *std::max_element(windows.begin(), windows.end(), [](const XWindow &a, const XWindow &b) {
            return a.rect.width() * a.rect.height() < b.rect.width() * b.rect.height();
        });

    int outputsRead = 0;
    bool idle = false;
    Frame request;
    const bool read = QTest::qWaitFor(
        [&] {
            for (const Frame &f : m_log->readNew()) {
                if (f.received) {
                    if (f.isPoll() && outputsRead == 0x3F)
                        idle = true;
                    request = f;
                    continue;
                }
                m_device.storeReply(request, f);
                if (request.isRead() && request.devClass() == 4 && request.item() == 0x77
                    && request.value() == 0 && request.channel() < kOutputCount)
                    outputsRead |= 1 << request.channel();
            }
            return idle || !programRunning();
        },
        kWaitLimitMs);
    QVERIFY2(read && idle, "the full read of the processor did not end");
    QVERIFY2(QTest::qWaitFor([&] { return otherWindows().isEmpty(); }, kWaitLimitMs),
             "a window besides the main window stayed up after the read");
    checkPicture();
}

void TestRealInput::checkPicture()
{
    const Shot shot = screenshot(m_main.id);
    QCOMPARE(shot.size, formSize(Window::Main));
    QVERIFY2(shot.colours >= 16, "the window's picture is (nearly) one colour");
    if (m_dialog.id.isEmpty())
        return;
    // A dialog that has just mapped may not be drawn yet.
    Shot dialog;
    const bool drawn = QTest::qWaitFor(
        [&] {
            dialog = screenshot(m_dialog.id);
            return dialog.colours >= 16;
        },
        kWaitLimitMs);
    QCOMPARE(dialog.size, formSize(m_dialogKind));
    QVERIFY2(drawn, "the dialog's picture is (nearly) one colour");
}

QPoint TestRealInput::onScreen(const Control &c, Side side) const
{
    const QRect r = m_layout.rect(c);
    const XWindow &window = c.window == Window::Main ? m_main : m_dialog;
    if (r.isEmpty() || (c.window != Window::Main && c.window != m_dialogKind))
        return QPoint(-1, -1);
    QPoint at = r.center();
    const bool lying = r.width() > r.height();
    if (side == Side::LowEnd)
        at = lying ? QPoint(r.left() + 3, at.y()) : QPoint(at.x(), r.bottom() - 3);
    else if (side == Side::HighEnd)
        at = lying ? QPoint(r.right() - 3, at.y()) : QPoint(at.x(), r.top() + 3);
    return window.rect.topLeft() + at;
}

bool TestRealInput::waitForWindow(XWindow *found, QString *why)
{
    QList<XWindow> others;
    if (!QTest::qWaitFor([&] { return !programRunning() || !(others = otherWindows()).isEmpty(); },
                         kWaitLimitMs)
        || others.isEmpty()) {
        *why = QStringLiteral("no window opened");
        return false;
    }
    *found = others.first();
    return true;
}

bool TestRealInput::perform(const Step &step, QString *why)
{
    const QPoint at = onScreen(step.control, step.side);
    if (at.x() < 0) {
        *why = QStringLiteral("the layout has no visible %1 in %2 %3 (or its window is not open)")
                   .arg(QLatin1String(step.control.name), QLatin1String(step.control.pane))
                   .arg(step.control.index);
        return false;
    }
    bool done = false;
    switch (step.act) {
    case Act::Click:
        done = click(at);
        break;
    case Act::Notch:
        if (step.over.name)
            done = click(at) && wheelNotch(onScreen(step.over), step.up);
        else
            done = wheelNotch(at, step.up, step.focusFirst);
        break;
    case Act::Type:
        done = click(at) && pressKeys({QStringLiteral("ctrl+a")}) && typeText(step.text)
            && pressKeys({step.key});
        break;
    case Act::Choose: {
        const QPoint entry = m_layout.entryOffset(step.control, step.row);
        XWindow list;
        if (entry.x() < 0) {
            *why = QStringLiteral("the list or menu has no entry %1").arg(step.row);
            return false;
        }
        done = click(at) && waitForWindow(&list, why) && click(list.rect.topLeft() + entry);
        break;
    }
    case Act::Answer: {
        XWindow dialog;
        done = click(at) && waitForWindow(&dialog, why);
        for (const char *button : step.buttons) {
            done = done
                && click(dialog.rect.bottomRight() + QPoint(1, 1)
                         + m_layout.buttonFromCorner(step.dialog, button));
        }
        break;
    }
    case Act::Open: {
        XWindow dialog;
        done = click(at) && waitForWindow(&dialog, why);
        if (done) {
            m_dialog = dialog;
            m_dialogKind = step.opens;
        }
        break;
    }
    case Act::Close:
        done = click(at);
        if (done && !waitUntilClosed(m_dialog)) {
            *why = QStringLiteral("the dialog stayed open after its close button");
            return false;
        }
        m_dialog = XWindow();
        m_dialogKind = Window::Main;
        break;
    }
    if (!done || step.then.isEmpty())
        return done;
    if (!QTest::qWaitFor([&] { return otherWindows().isEmpty(); }, kWaitLimitMs)) {
        *why = QStringLiteral("the list, menu or dialog stayed open");
        return false;
    }
    for (const Control &c : step.then) {
        const QPoint p = onScreen(c);
        if (p.x() < 0 || !click(p)) {
            *why = QStringLiteral("the click on %1 failed").arg(QLatin1String(c.name));
            return false;
        }
    }
    return true;
}

// Waits until at least dataFrames frames besides the status polls have
// arrived and the link has polled twice after the last of them: it then
// found nothing more to send.
bool TestRealInput::waitForFrames(int dataFrames, QList<Frame> *frames, QString *why)
{
    int data = 0;
    int pollsAfter = 0;
    const bool settled = QTest::qWaitFor(
        [&] {
            for (const Frame &f : m_log->readNew()) {
                if (!f.received)
                    continue;
                if (f.isPoll()) {
                    ++pollsAfter;
                } else {
                    *frames << f;
                    ++data;
                    pollsAfter = 0;
                }
            }
            return (data >= dataFrames && pollsAfter >= 2) || !programRunning();
        },
        kWaitLimitMs);
    if (!programRunning()) {
        *why = QStringLiteral("the program ended");
        return false;
    }
    if (!settled)
        *why = QStringLiteral("the link did not settle with the frames expected");
    return settled;
}

void TestRealInput::eachStep_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < steps().size(); ++i)
        QTest::newRow(steps().at(i).label) << i;
}

void TestRealInput::eachStep()
{
    QFETCH(int, index);
    const Step &step = steps().at(index);
    QVERIFY2(programRunning(), "the program ended");

    DeviceImage expected = m_device;
    if (step.effect)
        step.effect(expected, m_memo);
    const bool custom = renamesToCustom(writesBetween(m_device, expected));
    if (custom)
        expected.sys[kSysPresetNo] = 0;
    QList<ItemWrite> want = writesBetween(m_device, expected);
    // A step with no effect must send nothing; one with an effect something.
    QVERIFY2(!want.isEmpty() || !step.effect, "the step changes nothing on the processor");

    // Anything but polls before the input belongs to an earlier step.
    QList<Frame> late;
    for (const Frame &f : m_log->readNew()) {
        if (f.received && !f.isPoll())
            late << f;
    }
    for (const Frame &f : late)
        m_device.applyWrite(f);
    if (!late.isEmpty())
        QFAIL(
            qPrintable(QStringLiteral("frames arrived after the previous step had settled, first: ")
                       + late.first().describe()));

    QString why;
    QVERIFY2(perform(step, &why), qPrintable(QStringLiteral("the input failed: ") + why));
    QList<Frame> frames;
    const bool settled = waitForFrames(want.size() + (custom ? 1 : 0), &frames, &why);

    QList<ItemWrite> got;
    QStringList names, others;
    for (const Frame &f : frames) {
        m_device.applyWrite(f);
        if (f.isNameWrite())
            names << QString::fromLatin1(f.payload()).remove(QChar(0));
        else if (f.isWrite() && f.value() == 0)
            got << itemWriteOf(f);
        else
            others << f.describe();
    }
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    const QString seen =
        QStringLiteral("\n  expected:\n%1\n  received:\n%2%3%4")
            .arg(describeAll(want), describeAll(got),
                 names.isEmpty()
                     ? QString()
                     : QStringLiteral("\n    names: ") + names.join(QStringLiteral(", ")),
                 others.isEmpty()
                     ? QString()
                     : QStringLiteral("\n    besides: ") + others.join(QStringLiteral("; ")));
    QVERIFY2(settled, qPrintable(why + seen));
    QVERIFY2(got == want, qPrintable(QStringLiteral("the processor received other writes") + seen));
    QVERIFY2(others.isEmpty(), qPrintable(QStringLiteral("frames besides the writes") + seen));
    if (custom) {
        QVERIFY2(
            !names.isEmpty() && names.count(QStringLiteral("Custom")) == names.size(),
            qPrintable(QStringLiteral("the edit must rename the current data \"Custom\"") + seen));
    } else {
        QVERIFY2(names.isEmpty(), qPrintable(QStringLiteral("the edit must keep the name") + seen));
    }

    if (step.act == Act::Choose || step.act == Act::Answer)
        QVERIFY2(QTest::qWaitFor([&] { return otherWindows().isEmpty(); }, kWaitLimitMs),
                 "the list or box stayed open");
    checkPicture();
}

void TestRealInput::closeButtonEndsTheProgram()
{
    const QPoint at = onScreen(page("btnMenu_Close"));
    QVERIFY(at.x() >= 0);
    QVERIFY(click(at));
    // The window fades out for a second, then the program ends (its exit
    // code is checked by run_xsuite.sh).
    QVERIFY2(QTest::qWaitFor([this] { return !programRunning(); }, kWaitLimitMs),
             "the program did not end after its close button");
}

VX_TEST_MAIN(TestRealInput, programStart())
#include "tst_xsuite.moc"
