// The wheel and the keyboard as the window system delivers them, against the
// simulated processor. One wheel notch steps the focused number field or
// slider of the page or of an open editor dialog exactly once, with the
// pointer over the field or elsewhere, up and down, and the processor
// receives that one step. Text typed into any number field is committed by
// Return and by Tab, and reaches the processor. The notch enters through the
// platform layer and the keys through the window, so the application's
// filter, the widget under the pointer or with the focus, and Qt's hand-on
// to each parent all run, as they do for the X server's input.
#include "tst_windowsuite.h"
#include "tst_tarnexsupport.h"

#include "AdvDlg.h"
#include "CH_GainDlg.h"
#include "ComBoxBtn.h"
#include "InputSourceDlg.h"
#include "MixInputDlg.h"
#include "NewDelayDlg.h"
#include "NumSpin.h"
#include "PixmapSlider.h"

#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace {

enum class Dialog { None, Delay, Mixer, Gain, Advanced };
enum class Pointer { OverField, Elsewhere, OverInputList };

// The value one step of the field's own kind gives, computed on a field of
// the same kind and range that nothing listens to.
int oneStepFrom(const NumSpin *field, int from, bool up)
{
    NumSpin twin;
    twin.setKind(field->kind(), false);
    twin.setValueRange(field->minimum(), field->maximum());
    twin.setStep(field->step());
    twin.setOffset(field->offset());
    twin.setValue(from);
    if (up)
        twin.stepUpValue();
    else
        twin.stepDownValue();
    return twin.value();
}

int oneStepFrom(const PixmapSlider *slider, int from, bool up)
{
    const qint64 next = qint64(from) + (up ? slider->step() : -slider->step());
    return int(qBound(qint64(slider->minimum()), next, qint64(slider->maximum())));
}

int valueOf(QWidget *w)
{
    if (auto *spin = qobject_cast<NumSpin *>(w))
        return spin->value();
    return qobject_cast<PixmapSlider *>(w)->value();
}

int oneStepFrom(QWidget *w, int from, bool up)
{
    if (auto *spin = qobject_cast<NumSpin *>(w))
        return oneStepFrom(spin, from, up);
    return oneStepFrom(qobject_cast<PixmapSlider *>(w), from, up);
}

// The frames that carry data to the processor: no status poll, and not the
// name "Custom" with its preset number 0 that follow a sent EQ edit.
QList<QByteArray> dataWrites()
{
    QList<QByteArray> writes;
    for (const QByteArray &f : simDevice()->hostFrames()) {
        if (f.size() < kFrameHeaderSize)
            continue;
        const auto *h = reinterpret_cast<const FrameHeader *>(f.constData());
        if (h->type != kFrameWrite)
            continue;
        if (h->devClass == kClassSys && (h->channel == kSysName || h->channel == kSysPreset))
            continue;
        writes << f;
    }
    return writes;
}

// The processor holds what the model holds: every output record, and the
// system items that the link sends.
bool deviceMatchesModel()
{
    QMutexLocker lock(&g_ModelMutex);
    for (int ch = 0; ch < kOutputCount; ++ch) {
        const QByteArray model(reinterpret_cast<const char *>(&g_CurData.out[ch]),
                               int(sizeof(OutputRecord)));
        if (simDevice()->output(0, ch).left(model.size()) != model)
            return false;
    }
    const QByteArray sys = simDevice()->sys();
    const auto *live = reinterpret_cast<const char *>(&g_CurSys);
    for (int i = 0; i < 40; ++i) {
        if (i >= 16 && i < 24)
            continue; // channel types and device information: never sent
        if (sys.at(i) != live[i])
            return false;
    }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Dialog)
Q_DECLARE_METATYPE(Pointer)

class TestTarnexInput : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneNotchOneStep_data();
    void oneNotchOneStep();
    void typedTextIsCommitted_data();
    void typedTextIsCommitted();

private:
    // Runs body with the page (Dialog::None) or the open dialog as its root.
    void inWindow(Dialog dialog, const std::function<void(QWidget *)> &body);
    void notchAndCheck(QWidget *root, QWidget *target, Pointer pointer, bool up);
    QWidget *findTarget(QWidget *root, const QString &name) const;
};

void TestTarnexInput::init()
{
    openWindow(Routed | Connected);
}

void TestTarnexInput::cleanup()
{
    closeWindow();
}

void TestTarnexInput::oneNotchOneStep_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Pointer>("pointer");
    QTest::addColumn<bool>("up");

    struct Target {
        const char *label;
        Dialog dialog;
        const char *name;
    };
    const Target targets[] = {
        {"eq gain", Dialog::None, "QSpin_EQDB"},
        {"eq q", Dialog::None, "QSpin_EQBW"},
        {"eq frequency", Dialog::None, "QSpin_Freq"},
        {"eq slider", Dialog::None, "QSlider_DB"},
        {"strip gain", Dialog::None, "QSpin_CH_Gain"},
        {"strip phase", Dialog::None, "QSP_Phase"},
        {"strip slider", Dialog::None, "QSlider_Gain"},
        {"crossover frequency", Dialog::None, "QSP_Hi_Freq"},
        {"master volume", Dialog::None, "QSP_Gain"},
        {"delay ms", Dialog::Delay, "QSpin_DelayMS"},
        {"delay cm", Dialog::Delay, "QSpin_DelayCM"},
        {"delay inch", Dialog::Delay, "QSpin_DelayINCH"},
        {"delay slider", Dialog::Delay, "QSlider_Delay"},
        {"mixer level", Dialog::Mixer, "QSP_MixEdit"},
        {"mixer slider", Dialog::Mixer, "QSlider_Mix"},
        {"channel gain", Dialog::Gain, "QSpin_CHGain"},
        {"channel gain slider", Dialog::Gain, "QSlider_CHGain"},
        {"advanced attenuation", Dialog::Advanced, "QSpin_MainSourceDec"},
    };
    for (const Target &t : targets) {
        for (Pointer p : {Pointer::OverField, Pointer::Elsewhere}) {
            for (bool up : {true, false}) {
                QTest::addRow("%s, %s, %s", t.label, p == Pointer::OverField ? "over it" : "elsewhere",
                              up ? "up" : "down")
                    << t.dialog << QString::fromLatin1(t.name) << p << up;
            }
        }
    }
    // Over the input list, the focused field takes the notch and the source
    // stays.
    for (bool up : {true, false})
        QTest::addRow("strip gain, over the input list, %s", up ? "up" : "down")
            << Dialog::None << QStringLiteral("QSpin_CH_Gain") << Pointer::OverInputList << up;
}

QWidget *TestTarnexInput::findTarget(QWidget *root, const QString &name) const
{
    for (QWidget *w : root->findChildren<QWidget *>(name)) {
        if (w->isVisible() && w->isEnabled() && w->window() == root->window())
            return w;
    }
    return nullptr;
}

void TestTarnexInput::notchAndCheck(QWidget *root, QWidget *control, Pointer pointer, bool up)
{
    // Focused by a click, as a user does: a slider may hand the focus on to
    // its number field, which then takes the wheel.
    clickAt(root->window(), windowPoint(control));
    const auto focusedControl = []() -> QWidget * {
        QWidget *f = QApplication::focusWidget();
        return qobject_cast<NumSpin *>(f) || qobject_cast<PixmapSlider *>(f) ? f : nullptr;
    };
    QTRY_VERIFY2(focusedControl(), "a click on the control focused no field or slider");
    QWidget *target = focusedControl();
    // A field at the end of its range in this direction is moved one step
    // away first.
    if (oneStepFrom(target, valueOf(target), up) == valueOf(target)) {
        input::wheelNotch(target, up ? -1 : 1);
        QTRY_VERIFY(oneStepFrom(target, valueOf(target), up) != valueOf(target));
    }
    QVERIFY(linkWentIdle());
    deliverPosted();
    simDevice()->clearLog();

    int sourceBefore = 0;
    {
        QMutexLocker lock(&g_ModelMutex);
        sourceBefore = g_CurSys.b[kSysSource];
    }
    const int before = valueOf(target);
    const int expected = oneStepFrom(target, before, up);
    QVERIFY(expected != before);

    QWidget *over = target;
    QPoint at(-1, -1);
    if (pointer == Pointer::Elsewhere) {
        // The title band of the window: no field there.
        over = root->window();
        at = QPoint(root->window()->width() / 2, 4);
        if (root == m_w) {
            over = m_w->findChild<QLabel *>("QLabel_CurEffName");
            at = QPoint(-1, -1);
        }
    } else if (pointer == Pointer::OverInputList) {
        over = m_w->inputSourcePane()->inputCombo();
    }
    input::wheelNotch(over, up ? 1 : -1, at);

    QCOMPARE(valueOf(target), expected);
    QVERIFY(linkWentIdle());
    deliverPosted();
    QCOMPARE(valueOf(target), expected);
    // One frame carries the one step, and the processor now holds what the
    // page shows.
    QCOMPARE(dataWrites().size(), 1);
    QVERIFY(deviceMatchesModel());
    if (pointer == Pointer::OverInputList) {
        QMutexLocker lock(&g_ModelMutex);
        QCOMPARE(int(g_CurSys.b[kSysSource]), sourceBefore);
    }
}

void TestTarnexInput::oneNotchOneStep()
{
    QFETCH(Dialog, dialog);
    QFETCH(QString, name);
    QFETCH(Pointer, pointer);
    QFETCH(bool, up);

    inWindow(dialog, [&](QWidget *root) {
        QWidget *target = findTarget(root, name);
        QVERIFY2(target, qPrintable(name));
        notchAndCheck(root, target, pointer, up);
    });
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestTarnexInput::inWindow(Dialog dialog, const std::function<void(QWidget *)> &body)
{
    switch (dialog) {
    case Dialog::None:
        body(m_w);
        break;
    case Dialog::Delay:
        whileModalOpen<NewDelayDlg>([this] { m_w->on_QBtn_Delay_clicked(); },
                                    [&](NewDelayDlg *dlg) { body(dlg); });
        break;
    case Dialog::Mixer:
        whileModalOpen<MixInputDlg>([this] { m_w->on_QBtn_Mixer_clicked(); },
                                    [&](MixInputDlg *dlg) { body(dlg); });
        break;
    case Dialog::Gain:
        whileModalOpen<CH_GainDlg>([this] { m_w->on_QBtn_CHGain_clicked(); },
                                   [&](CH_GainDlg *dlg) { body(dlg); });
        break;
    case Dialog::Advanced:
        whileModalOpen<AdvDlg>([this] { m_w->showAdvancedDialog(); },
                               [&](AdvDlg *dlg) { body(dlg); });
        break;
    }
}

void TestTarnexInput::typedTextIsCommitted_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    // Tab leaves the field for the next control that takes Tab; the mixer
    // has none, so there the field keeps the focus and its typed text.
    QTest::addColumn<bool>("commits");

    struct Field {
        const char *label;
        Dialog dialog;
        const char *name;
        const char *text;
    };
    const Field fields[] = {
        {"eq gain", Dialog::None, "QSpin_EQDB", "3"},
        {"eq q", Dialog::None, "QSpin_EQBW", "2"},
        {"eq frequency", Dialog::None, "QSpin_Freq", "1000"},
        {"strip gain", Dialog::None, "QSpin_CH_Gain", "-5"},
        {"strip phase", Dialog::None, "QSP_Phase", "90"},
        {"crossover frequency", Dialog::None, "QSP_Hi_Freq", "120"},
        {"master volume", Dialog::None, "QSP_Gain", "-10"},
        {"delay ms", Dialog::Delay, "QSpin_DelayMS", "1.5"},
        {"delay cm", Dialog::Delay, "QSpin_DelayCM", "40"},
        {"delay inch", Dialog::Delay, "QSpin_DelayINCH", "12"},
        {"mixer level", Dialog::Mixer, "QSP_MixEdit", "50"},
        {"channel gain", Dialog::Gain, "QSpin_CHGain", "-7"},
        {"advanced attenuation", Dialog::Advanced, "QSpin_MainSourceDec", "-5"},
    };
    for (const Field &f : fields) {
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Tab)})
            QTest::addRow("%s, %s", f.label, key == Qt::Key_Return ? "Return" : "Tab")
                << f.dialog << QString::fromLatin1(f.name) << QString::fromLatin1(f.text) << key
                << (key == Qt::Key_Return || f.dialog != Dialog::Mixer);
    }
}

void TestTarnexInput::typedTextIsCommitted()
{
    QFETCH(Dialog, dialog);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(bool, commits);

    inWindow(dialog, [&](QWidget *root) {
        auto *field = qobject_cast<NumSpin *>(findTarget(root, name));
        QVERIFY2(field, qPrintable(name));
        QWindow *window = root->window()->windowHandle();
        clickAt(root->window(), windowPoint(field));
        QTRY_VERIFY(field->hasFocus());
        // A click selects the field's whole text a moment later; typing
        // starts once it did, as a user's first key comes after that.
        auto *edit = field->findChild<QLineEdit *>();
        QTRY_VERIFY(edit->hasSelectedText());
        QVERIFY(linkWentIdle());
        deliverPosted();
        simDevice()->clearLog();
        const int before = field->value();
        const int typed = field->parseText(text);
        QVERIFY2(typed != before, "the typed text must change the value");

        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (QChar c : text)
            QTest::keyClick(window, c.toLatin1());
        QCOMPARE(field->value(), before);       // nothing taken while typing
        QTest::keyClick(window, Qt::Key(key));
        if (!commits) {
            QVERIFY(field->hasFocus());
            QCOMPARE(field->value(), before);
            return;
        }
        QCOMPARE(field->value(), typed);
        QVERIFY(linkWentIdle());
        deliverPosted();
        QCOMPARE(field->value(), typed);
        QVERIFY(!dataWrites().isEmpty());
        QVERIFY(deviceMatchesModel());
    });
    QVERIFY(m_catcher.messages.isEmpty());
}

VX_TEST_MAIN(TestTarnexInput, programStart())
#include "tst_tarnexinput.moc"
