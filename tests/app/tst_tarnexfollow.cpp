// What the panes show follows the model, whoever changed it: edits, changes
// made on the processor itself, its replies, reads that end because the
// processor went away, and file loads, against the simulated processor.
// After each step every pane of the main window (and the open slot dialog)
// shows what a refresh from the model shows: a pane that missed a change
// still shows what the model no longer holds.
//
// The random sequences take their seed from VORNEXA_TEST_SEED when it is
// set (a failure prints the seed it ran with), and their length from
// VORNEXA_TEST_STEPS.
#include "tst_windowsuite.h"
#include "tst_presetsupport.h"

#include "CRQStatic.h"
#include "records/ChannelTables.h"
#include "records/Conversions.h"
#include "ComBoxBtn.h"
#include "InputSourceDlg.h"
#include "MCUPresetDlg.h"
#include "MCUPreset_Load_Save_Dlg.h"
#include "MainGain_Dlg.h"
#include "edit/ModelEdit.h"
#include "NumSpin.h"
#include "PixmapSlider.h"
#include "edit/PresetEdit.h"
#include "files/PresetFile.h"
#include "PresetFileBtn.h"
#include "myPushButton.h"

#include <QAbstractSlider>
#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRandomGenerator>

namespace {

constexpr int kDefaultSteps = 250;
const QByteArray kPassword("Ab12Cd");

// What one widget shows: its place, whether it takes input, and its value
// (text, number, selected or checked state); the graph by its drawing.
QString widgetValue(QWidget *w)
{
    QStringList v;
    const QRect g = w->geometry();
    v << QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
    if (!w->isEnabled())
        v << QStringLiteral("disabled");
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
        if (QLineEdit *edit = spin->findChild<QLineEdit *>())
            v << QStringLiteral("text '%1'").arg(edit->text());
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        v << QStringLiteral("entry %1 '%2'").arg(combo->currentIndex()).arg(combo->currentText());
    } else if (auto *button = qobject_cast<myPushButton *>(w)) {
        v << QStringLiteral("'%1'/'%2'").arg(button->normalText(), button->selectedText());
        if (button->isSelected())
            v << QStringLiteral("selected");
        if (button->isChecked())
            v << QStringLiteral("checked");
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        v << QStringLiteral("'%1'").arg(button->text());
        if (button->isChecked())
            v << QStringLiteral("checked");
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        v << QStringLiteral("'%1'").arg(label->text());
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        v << QStringLiteral("'%1'").arg(edit->text());
    } else if (auto *slider = qobject_cast<PixmapSlider *>(w)) {
        v << QStringLiteral("value %1").arg(slider->value());
    } else if (auto *slider = qobject_cast<QAbstractSlider *>(w)) {
        v << QStringLiteral("value %1").arg(slider->value());
    } else if (qobject_cast<CRQStatic *>(w)) {
        const QImage image = w->grab().toImage();
        v << QStringLiteral("drawing %1")
                 .arg(qHashBits(image.constBits(), size_t(image.sizeInBytes())), 0, 16);
    }
    return v.join(QLatin1Char(' '));
}

// What a window shows, one entry per widget shown, keyed by its path of
// object names (or class and place among its siblings of that class).
void collectShown(QWidget *parent, QWidget *root, const QString &path, QMap<QString, QString> &out)
{
    QHash<QString, int> seen;
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow() || !w->isVisibleTo(root))
            continue;
        QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) {
            const QString cls = QString::fromLatin1(w->metaObject()->className());
            name = cls + QLatin1Char('#') + QString::number(seen[cls]++);
        }
        const QString at = path + QLatin1Char('/') + name;
        out.insert(at, widgetValue(w));
        // A spin box's or a list's own parts show what the value above says.
        if (!qobject_cast<QAbstractSpinBox *>(w) && !qobject_cast<QComboBox *>(w))
            collectShown(w, root, at, out);
    }
}

QMap<QString, QString> shownBy(QWidget *window)
{
    QMap<QString, QString> out;
    if (window)
        collectShown(window, window, window->metaObject()->className(), out);
    return out;
}

// The entries that differ, one line each.
QStringList differences(const QMap<QString, QString> &shown, const QMap<QString, QString> &model)
{
    QStringList lines;
    QStringList keys = shown.keys() + model.keys();
    keys.removeDuplicates();
    for (const QString &key : qAsConst(keys)) {
        const QString a = shown.value(key, QStringLiteral("(not shown)"));
        const QString b = model.value(key, QStringLiteral("(not shown)"));
        if (a != b)
            lines << QStringLiteral("  %1: shows %2, the model %3").arg(key, a, b);
    }
    return lines;
}

OutputRecord recordOf(const QByteArray &bytes)
{
    OutputRecord r{};
    std::memcpy(&r, bytes.constData(), qMin(size_t(bytes.size()), sizeof r));
    return r;
}

QByteArray bytesOf(const OutputRecord &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r));
}

} // namespace

class TestTarnexFollow : public WindowSuite
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readCutAfterTheSystemItems();
    void randomSequences();

private:
    SimDevice *device() { return simDevice(); }
    PresetFileBtn *fileMenu() { return m_w->findChild<PresetFileBtn *>("QB_File_Menu"); }
    MCUPreset_Load_Save_Dlg *slotDialog() { return m_w->presetBar()->presetDialog(); }

    // Waits until what the last step started is over: the link idle (or
    // down), the loading dialog closed, the changes delivered.
    bool settle();
    // Empty when every pane shows what a refresh from the model shows;
    // else the differences. The panes show the model afterwards.
    QString panesAgainstModel();

    // The steps of the random sequences.
    void edit();
    void changeOnTheProcessor();
    void changeProcessorData();
    void recallOrStore();
    void shapeReplies();
    void disconnect();
    void connectMaybeCut();
    void processorReturns();
    // The processor goes once it took between 1 and 18 more reports: the
    // version read and the seventeen reads of a full read are one each.
    void cutNextRead();
    void loadFile();
    void toggleSlotDialog();
    void toggleLock();

    int pick(int n) { return int(m_rng.bounded(quint32(n))); }
    int pickIn(int lo, int hi) { return lo + pick(hi - lo + 1); }

    panetest::RangeWarningCounter m_rangeWarnings;
    QTemporaryDir m_dir;
    QStringList m_sceneFiles;
    QStringList m_machineFiles;
    QRandomGenerator m_rng;
};

void TestTarnexFollow::initTestCase()
{
    // Files to load: the defaults and a few data that differ from them.
    QVERIFY(m_dir.isValid());
    ModelFixture::reset(ModelFixture::ClearRequests);
    m_rng.seed(7);
    PresetFile files;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            for (int k = 0; k < 12; ++k)
                edit();
            ModelEvents::flush();
        }
        const QString scene = m_dir.filePath(QStringLiteral("scene%1.ezqg").arg(i));
        const QString machine = m_dir.filePath(QStringLiteral("machine%1.ezqf").arg(i));
        QVERIFY(files.save(scene, true));
        QVERIFY(files.save(machine, false));
        m_sceneFiles << scene;
        m_machineFiles << machine;
    }
}

void TestTarnexFollow::init()
{
    openWindow();
}

void TestTarnexFollow::cleanup()
{
    closeWindow();
}

bool TestTarnexFollow::settle()
{
    // A link is idle once it polled the status twice more; a read cut by
    // the processor going ends with the link down.
    deliverPosted();
    const int polls = device()->statusPollCount();
    if (!waitUntil([&] { return !g_Linked || device()->statusPollCount() >= polls + 2; }))
        return false;
    if (!waitUntil([this] { return !m_w->loadDialog()->isVisible(); }))
        return false;
    deliverPosted();
    return true;
}

QString TestTarnexFollow::panesAgainstModel()
{
    // Nothing runs in between: the link changes the live data only by
    // replies to reads, and an idle or ended link reads none.
    const QMap<QString, QString> window = shownBy(m_w);
    const QMap<QString, QString> slotDlg = shownBy(slotDialog());
    m_w->refreshChannelData(false);
    QStringList lines = differences(window, shownBy(m_w)) + differences(slotDlg, shownBy(slotDialog()));
    return lines.join(QLatin1Char('\n'));
}

// ---- steps ---------------------------------------------------------------------

void TestTarnexFollow::edit()
{
    static const int kSources[] = {kSourceHighLevel, kSourceBluetooth, kSourcePlayer, kSourceOptical,
                                   kSourceLowLevel};
    const int o = pick(kOutputCount);
    const int b = pick(o < 4 ? 10 : 6);
    const auto side = pick(2) ? ModelEdit::Side::HighPass : ModelEdit::Side::LowPass;
    switch (pick(19)) {
    case 0: ModelEdit::setBandGain(o, b, pickIn(kBandGainMin, kBandGainMax)); break;
    case 1: ModelEdit::setBandFrequency(o, b, pickIn(kFreqMin, kFreqMax)); break;
    case 2: ModelEdit::setBandBandwidth(o, b, pickIn(0, kBandwidthMax)); break;
    case 3: ModelEdit::setOutputGain(o, pickIn(kOutputGainMin, kOutputGainMax)); break;
    case 4: ModelEdit::toggleMuted(o); break;
    case 5: ModelEdit::togglePolarity(o); break;
    case 6: ModelEdit::toggleSolo(o); break;
    case 7: ModelEdit::setBassPhase(o, pickIn(kBassPhaseOff, kBassPhaseMax)); break;
    case 8: ModelEdit::setDelay(o, pickIn(0, kDelayMax)); break;
    case 9: ModelEdit::setCrossoverFrequency(o, side, pickIn(kFreqMin, kFreqMax)); break;
    case 10: ModelEdit::setCrossoverSlope(o, side, pickIn(0, ModelEdit::kSlopeOffIndex)); break;
    case 11: ModelEdit::setMixLevel(o, pick(ModelEdit::kMixInputCount), pickIn(0, ModelEdit::kMixLevelMax)); break;
    case 12: ModelEdit::setInputSource(kSources[pick(5)]); break;
    case 13: ModelEdit::setMasterVolume(pickIn(0, ModelEdit::kMasterVolumeMax)); break;
    case 14: ModelEdit::setMasterSoundOn(pick(2)); break;
    case 15: ModelEdit::setChannelType(o, pick(kChannelTypeCount)); break;
    case 16: ModelEdit::chooseLRLink(o, pickIn(ModelEdit::kLinkCancel, ModelEdit::kLinkGroupLast)); break;
    case 17: ModelEdit::resetEq(o); break;
    default: paneHost()->selectOutput(o); break;
    }
}

void TestTarnexFollow::changeOnTheProcessor()
{
    // The processor's own controls: source, volume of a source, sound.
    static const int kSources[] = {kSourceHighLevel, kSourceBluetooth, kSourcePlayer};
    switch (pick(3)) {
    case 0: device()->setSysByte(kSysSource, uint8_t(kSources[pick(3)])); break;
    case 1: device()->setSysByte(kSysMasterVolume + pick(6), uint8_t(pickIn(0, ModelEdit::kMasterVolumeMax))); break;
    default: device()->setSysByte(kSysSoundOn, uint8_t(pick(2))); break;
    }
}

void TestTarnexFollow::changeProcessorData()
{
    // What the next read brings: an output, a name, the current preset.
    const int value = pick(2) ? 0 : pickIn(1, kStoredPresetCount);
    switch (pick(3)) {
    case 0: {
        const int o = pick(kOutputCount);
        OutputRecord r = recordOf(device()->output(value, o));
        r.main.setGain(uint16_t(pickIn(kOutputGainMin, kOutputGainMax)));
        r.main.soundOn = uint8_t(pick(2));
        r.band[pick(6)].setGainValue(uint16_t(pickIn(kBandGainMin, kBandGainMax)));
        r.crossover.setHpFreq(uint16_t(pickIn(kFreqMin, 2000)));
        device()->setOutput(value, o, bytesOf(r));
        break;
    }
    case 1: device()->setName(value, QByteArray("N") + QByteArray::number(pick(100))); break;
    default: device()->setSysByte(kSysPresetNo, uint8_t(pickIn(0, kStoredPresetCount))); break;
    }
}

void TestTarnexFollow::recallOrStore()
{
    if (!g_Linked)
        return;
    if (pick(3)) {
        PresetEdit::recallPreset(pick(kStoredPresetCount), true);
        return;
    }
    uint8_t name[PresetEdit::kNameBytes] = {};
    storeName(name, PresetEdit::kShownNameBytes + 1, QStringLiteral("S%1").arg(pick(100)));
    PresetEdit::storePreset(pickIn(1, kStoredPresetCount), name, true);
}

void TestTarnexFollow::shapeReplies()
{
    // Replies that come late, split or once spoilt: the same data still.
    static const SimFault kShapes[] = {SimFault::PendingFirst, SimFault::SplitReply,
                                       SimFault::BadChecksumThenGood};
    device()->addFault(SimFaultRule(kShapes[pick(3)]).times(pickIn(1, 4)));
}

void TestTarnexFollow::cutNextRead()
{
    device()->setVanishAfterReports(pickIn(1, 18));
}

void TestTarnexFollow::disconnect()
{
    // The link button's way; the processor stays and may change meanwhile.
    if (g_Linked)
        m_w->SLOT_USB_UnLink(false);
}

void TestTarnexFollow::connectMaybeCut()
{
    if (g_Linked || !device()->isPresent())
        return;
    if (pick(2))
        cutNextRead();
    m_w->connectDevice(true);
}

void TestTarnexFollow::processorReturns()
{
    if (device()->isPresent())
        return;
    device()->setVanishAfterReports(0);
    if (pick(2))
        cutNextRead();
    device()->clearLog();
    device()->reattach();              // its arrival connects
    // The version read is the link's first frame (unless it went again).
    waitUntil([this] { return !device()->hostFrames().isEmpty() || !device()->isPresent(); });
}

void TestTarnexFollow::loadFile()
{
    const bool whole = g_Linked && pick(2);
    const QStringList &files = whole ? m_machineFiles : m_sceneFiles;
    const QString path = files.at(pick(files.size()));
    DialogAnswerer<QFileDialog> answer([path](QFileDialog *dlg) { chooseFile(dlg, path); });
    (whole ? fileMenu()->wholeOpenAction() : fileMenu()->sceneOpenAction())->trigger();
}

void TestTarnexFollow::toggleSlotDialog()
{
    if (MCUPreset_Load_Save_Dlg *dlg = slotDialog()) {
        auto *close = dlg->findChild<QPushButton *>("QB_CloseDlg");
        clickAt(dlg, windowPoint(close));
        return;
    }
    auto *open = m_w->presetBar()->findChild<QPushButton *>(pick(2) ? "QB_Read_MCUPreset"
                                                                    : "QB_Write_MCUPreset");
    clickAt(m_w, windowPoint(open));
}

void TestTarnexFollow::toggleLock()
{
    // The password dialog's way: lock the open data, unlock them again.
    PresetEdit::applyPassword(kPassword);
}

// ---- tests -----------------------------------------------------------------------

void TestTarnexFollow::readCutAfterTheSystemItems()
{
    // Chosen on the processor: the player at -10 dB, the sound off. It goes
    // at its sixth report: the version and the four system items are
    // answered, the first name is not.
    device()->setSysByte(kSysMasterVolume + 5, 50);
    device()->setSysByte(kSysSource, kSourcePlayer);
    device()->setSysByte(kSysSoundOn, 0);
    device()->setVanishAfterReports(6);
    QVERIFY(m_w->connectDevice(true));
    QVERIFY(settle());
    QVERIFY(!g_Linked);
    QCOMPARE(m_catcher.texts(), QStringList({"USB连接已断开！"}));
    QCOMPARE(int(g_CurSys.b[kSysSource]), int(kSourcePlayer));
    // What the model holds now is shown: a master-volume edit works on the
    // source the bar shows.
    QCOMPARE(m_w->inputSourcePane()->inputCombo()->currentIndex(), 2);
    QCOMPARE(m_w->masterVolumePane()->gainSpin()->value(), 50);
    QVERIFY(!m_w->masterVolumePane()->muteButton()->isSelected());
    const QString differ = panesAgainstModel();
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
}

void TestTarnexFollow::randomSequences()
{
    const quint32 seed = qEnvironmentVariableIsSet("VORNEXA_TEST_SEED")
                             ? quint32(qEnvironmentVariableIntValue("VORNEXA_TEST_SEED"))
                             : QRandomGenerator::global()->generate();
    const int steps = qEnvironmentVariableIsSet("VORNEXA_TEST_STEPS")
                          ? qEnvironmentVariableIntValue("VORNEXA_TEST_STEPS")
                          : kDefaultSteps;
    m_rng.seed(seed);
    qInfo("seed %u, %d steps", seed, steps);

    using Step = void (TestTarnexFollow::*)();
    struct Kind {
        const char *name;
        Step step;
        int weight;
    };
    const Kind kinds[] = {
        {"edit", &TestTarnexFollow::edit, 30},
        {"change on the processor", &TestTarnexFollow::changeOnTheProcessor, 12},
        {"change the processor's data", &TestTarnexFollow::changeProcessorData, 6},
        {"recall or store", &TestTarnexFollow::recallOrStore, 6},
        {"shape replies", &TestTarnexFollow::shapeReplies, 4},
        {"disconnect", &TestTarnexFollow::disconnect, 6},
        {"connect, the read maybe cut", &TestTarnexFollow::connectMaybeCut, 10},
        {"processor returns", &TestTarnexFollow::processorReturns, 6},
        {"load a file", &TestTarnexFollow::loadFile, 8},
        {"slot dialog", &TestTarnexFollow::toggleSlotDialog, 5},
        {"lock", &TestTarnexFollow::toggleLock, 2},
    };
    int total = 0;
    for (const Kind &k : kinds)
        total += k.weight;

    QVERIFY(connectAndRead(m_w));
    QStringList done;
    for (int i = 0; i < steps; ++i) {
        int at = pick(total);
        const Kind *kind = kinds;
        while (at >= kind->weight)
            at -= (kind++)->weight;
        (this->*kind->step)();
        done << QString::fromLatin1(kind->name);
        const QString where = QStringLiteral("seed %1, step %2 (%3)").arg(seed).arg(i).arg(kind->name);
        QVERIFY2(settle(), qPrintable(where + QStringLiteral(": did not settle")));
        const QString differ = panesAgainstModel();
        QVERIFY2(differ.isEmpty(),
                 qPrintable(where + QStringLiteral(" after ") + done.mid(qMax(0, i - 8)).join(", ")
                            + QStringLiteral(":\n") + differ));
    }
}

VX_TEST_MAIN(TestTarnexFollow, programStart())
#include "tst_tarnexfollow.moc"
