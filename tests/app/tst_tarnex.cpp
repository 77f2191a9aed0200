// The main window as built: form, pane places, hidden widgets, image-button
// texts, the type names, the language handler, the background and the lock
// view.

#include "tst_tarnexsupport.h"
#include "UiGlobals.h"
#include "records/ProductStrings.h"

#include "records/ChannelTables.h"
#include "LoadDisplayDlg.h"
#include "NoPowerFrom.h"
#include "SkinImages.h"
#include "SetLanguage.h"
#include "TARNEX.h"
#include "myPushButton.h"

#include "CRQStatic.h"
#include "ComBoxBtn.h"
#include "OutEQControls.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QGridLayout>
#include <QScreen>
#include <QTranslator>

namespace {

// Marks every TARNEX text, so a re-translation shows.
class MarkingTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "TARNEX") != 0)
            return QString();
        return QStringLiteral("T:") + QString::fromUtf8(sourceText);
    }
    bool isEmpty() const override { return false; }
};

// Stands in for a loaded machine: the watched widget takes kSlowPaintMs to
// paint, so the window's first frame is handed out that much later.
class SlowPaint : public QObject
{
public:
    static constexpr unsigned long kSlowPaintMs = 250;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QThread::msleep(kSlowPaintMs);
        return QObject::eventFilter(watched, event);
    }
};

// Posts a look at how many EQ columns exist when the window's first paint
// begins, as a measurement of the first frame does; it runs once that frame
// has been handed out.
class FirstFrameLook : public QObject
{
public:
    explicit FirstFrameLook(QWidget *window) : m_window(window) {}
    int columnsSeen = -1;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_posted) {
            m_posted = true;
            QTimer::singleShot(0, this, [this] {
                columnsSeen = m_window->findChildren<OutEQControls *>().size();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    bool m_posted = false;
};

} // namespace

class TestTarnex : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        g_LanguageId = kLanguageEnglish;
        setLockMarker(false);
        g_Locked = false;
        m_catcher.clear();
    }

    void formGeometry_data();
    void formGeometry();
    void hiddenWidgets();
    void constructionState();
    void imageButtonTexts();
    void typeNamesAndRetranslation();
    void backgroundFollowsLanguage_data();
    void backgroundFollowsLanguage();
    void firstPaintImagesPrefetched_data();
    void firstPaintImagesPrefetched();
    void lateColumnsAfterFirstFrame();
    void comboListsBuiltWhenOpened();
    void lockView();
    void presetFileRefreshWaitsForRunningShade_data();
    void presetFileRefreshWaitsForRunningShade();

private:
    MessageCatcher m_catcher;
};

void TestTarnex::formGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("checkSize");     // image buttons take their image's size

    QTest::newRow("graph") << "QOutputEQ_Map" << "CRQStatic" << QRect(280, 78, 951, 241) << true;
    QTest::newRow("curve host") << "widget_ChannelLine" << "QWidget" << QRect(1232, 80, 40, 231) << true;
    QTest::newRow("EQ buttons") << "widget_ResetButton" << "QWidget" << QRect(1191, 333, 93, 201) << true;
    QTest::newRow("crossover host") << "widget_HLP" << "QWidget" << QRect(30, 90, 231, 141) << true;
    QTest::newRow("delay") << "QBtn_Delay" << "QPushButton" << QRect(20, 42, 52, 23) << true;
    QTest::newRow("gain") << "QBtn_CHGain" << "QPushButton" << QRect(1000, 0, 62, 25) << true;
    QTest::newRow("mixer") << "QBtn_Mixer" << "myPushButton" << QRect(80, 42, 62, 25) << false;
    QTest::newRow("presets host") << "widget_MCUPreset" << "QWidget" << QRect(180, 42, 260, 35) << true;
    QTest::newRow("source host") << "widget_InputSource" << "QWidget" << QRect(460, 42, 361, 35) << true;
    QTest::newRow("link") << "QBtn_LinkUSB" << "myPushButton" << QRect(1170, 40, 32, 23) << false;
    QTest::newRow("logo") << "QLOGO" << "QLabel" << QRect(12, 5, 111, 26) << true;
    QTest::newRow("file menu") << "QB_File_Menu" << "PresetFileBtn" << QRect(130, 7, 52, 23) << true;
    QTest::newRow("options menu") << "QB_Option_Menu" << "OptionsMenuBtn" << QRect(193, 7, 52, 23) << true;
    QTest::newRow("effect name") << "QLabel_CurEffName" << "QLabel" << QRect(345, 0, 200, 33) << true;
    QTest::newRow("minimise") << "btnMenu_Min" << "QPushButton" << QRect(1210, 0, 32, 24) << true;
    QTest::newRow("maximise") << "btnMenu_Max" << "myPushButton" << QRect(1150, 5, 20, 20) << true;
    QTest::newRow("close") << "btnMenu_Close" << "QPushButton" << QRect(1241, 0, 32, 24) << true;
    QTest::newRow("reset") << "QBtn_Reset" << "QPushButton" << QRect(930, 0, 62, 25) << true;
    QTest::newRow("led") << "label_Led" << "QLabel" << QRect(340, 51, 20, 20) << true;
    QTest::newRow("lock") << "QBtn_Encry" << "myPushButton" << QRect(257, 7, 61, 23) << true;
}

void TestTarnex::formGeometry()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(bool, checkSize);

    TARNEX w;
    QWidget *child = w.findChild<QWidget *>(name);
    QVERIFY2(child, qPrintable(name));
    QCOMPARE(QString::fromLatin1(child->metaObject()->className()), className);
    QCOMPARE(child->parentWidget(), &w);
    QCOMPARE(child->pos(), geometry.topLeft());
    if (checkSize)
        QCOMPARE(child->size(), geometry.size());
}

void TestTarnex::hiddenWidgets()
{
    TARNEX w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QStringList hidden = {"QLOGO", "btnMenu_Max", "QBtn_CHGain", "QBtn_Reset",
                                "QBtn_PEQ_GEQ", "label_Led"};
    const QStringList shown = {"QBtn_LinkUSB", "QBtn_Delay", "QBtn_Mixer", "QBtn_Encry",
                               "QB_File_Menu", "QB_Option_Menu", "QLabel_CurEffName",
                               "btnMenu_Min", "btnMenu_Close", "QBtn_EQ_Reset",
                               "QBtn_EQ_Bypass", "QBtn_RL_Link"};
    for (const QString &n : hidden)
        QVERIFY2(w.findChild<QWidget *>(n)->isHidden(), qPrintable(n));
    for (const QString &n : shown)
        QVERIFY2(w.findChild<QWidget *>(n)->isVisible(), qPrintable(n));
    QVERIFY(!w.findChild<QWidget *>("label_Led")->isEnabled());

    // The four EQ-page buttons sit in the grid in their rows.
    auto *grid = w.findChild<QGridLayout *>("gridLayout_2");
    QVERIFY(grid);
    const QStringList rows = {"QBtn_EQ_Reset", "QBtn_EQ_Bypass", "QBtn_PEQ_GEQ", "QBtn_RL_Link"};
    for (int r = 0; r < rows.size(); ++r) {
        QLayoutItem *item = grid->itemAtPosition(r, 0);
        QVERIFY(item && item->widget());
        QCOMPARE(item->widget()->objectName(), rows.at(r));
    }
}

void TestTarnex::constructionState()
{
    TARNEX w;
    QCOMPARE(w.objectName(), QStringLiteral("TARNEX"));
    QCOMPARE(w.size(), QSize(1280, 730));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w.windowTitle(), g_ProductName);
    QCOMPARE(g_MainWindow, &w);
    QCOMPARE(g_NotifyWindow, static_cast<QObject *>(&w));
    QVERIFY(!g_Linked);
    QVERIFY(!w.dataThread());

    // The menu buttons are push buttons that take the keyboard focus: the
    // preset-file button and the options-menu button.
    for (const char *n : {"QB_File_Menu", "QB_Option_Menu"}) {
        auto *b = w.findChild<QPushButton *>(n);
        QCOMPARE(QString::fromLatin1(b->metaObject()->className()),
                 QString::fromLatin1(n == QByteArray("QB_File_Menu") ? "PresetFileBtn" : "OptionsMenuBtn"));
        QCOMPARE(b->focusPolicy(), Qt::StrongFocus);
    }
    // The lock overlay is a hidden child; the loading dialog has no parent.
    QVERIFY(w.lockOverlay());
    QCOMPARE(w.lockOverlay()->parentWidget(), &w);
    QVERIFY(w.lockOverlay()->isHidden());
    QVERIFY(w.loadDialog());
    QVERIFY(!w.loadDialog()->parentWidget());
    QVERIFY(w.loadDialog()->isHidden());

    // Centred in the screen's work area.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(w.x(), available.width() / 2 - w.width() / 2);
    QCOMPARE(w.y(), available.height() / 2 - w.height() / 2);

    // A device path left by an earlier run is dropped.
    setInUseMarker(QStringLiteral("/dev/hidraw7"));
    {
        TARNEX again;
        QSettings s(g_OrgName, g_UsbSettingsApp);
        QVERIFY(!s.contains(g_KeyPath));
    }
    QVERIFY(!g_MainWindow);

    // Escape does not end the window (and with it the program): the window
    // is the application's key filter, as the start-up installs it.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    qApp->installEventFilter(&w);
    QTest::keyClick(&w, Qt::Key_Escape);
    QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
    qApp->removeEventFilter(&w);
    QVERIFY(w.isVisible());
}

void TestTarnex::imageButtonTexts()
{
    TARNEX w;
    struct Expect {
        const char *name;
        const char *normal;
        const char *selected;
    };
    const Expect expect[] = {
        {"QBtn_LinkUSB", "未连接", "已连接"}, {"QBtn_Mixer", "混音", "EQ"},
        {"QBtn_EQ_Bypass", "恢复EQ", "直通EQ"}, {"QBtn_PEQ_GEQ", "参量均衡", "图示均衡"},
        {"QBtn_RL_Link", "不联调", "联调"}, {"QBtn_EQ_Reset", "重置EQ", "重置EQ"},
        {"QBtn_Encry", "加密", "解密"},
    };
    for (const Expect &e : expect) {
        auto *b = w.findChild<myPushButton *>(e.name);
        QVERIFY2(b, e.name);
        QCOMPARE(b->normalText(), QString::fromUtf8(e.normal));
        QCOMPARE(b->selectedText(), QString::fromUtf8(e.selected));
    }
    auto *link = w.findChild<myPushButton *>("QBtn_LinkUSB");
    QVERIFY(!link->isSelected());
    // The image fixes the button's size: the image was found.
    QCOMPARE(link->minimumSize(), link->maximumSize());
}

void TestTarnex::typeNamesAndRetranslation()
{
    TARNEX w;
    QCOMPARE(g_ChTypeNames.size(), kChannelTypeCount);
    QCOMPARE(g_ChTypeNames.at(0), QStringLiteral("空"));
    QCOMPARE(g_ChTypeNames.at(4), QStringLiteral("前左中高"));
    QCOMPARE(g_ChTypeNames.at(24), QStringLiteral("超低"));

    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    emit SetLanguage::getInstance()->LanguageChaned();
    QCOMPARE(g_ChTypeNames.at(24), QStringLiteral("T:超低"));
    auto *link = w.findChild<myPushButton *>("QBtn_LinkUSB");
    QCOMPARE(link->normalText(), QStringLiteral("T:未连接"));
    QCOMPARE(link->selectedText(), QStringLiteral("T:已连接"));
    QCOMPARE(w.findChild<QPushButton *>("QB_File_Menu")->text(), QStringLiteral("T:文件"));
    QCOMPARE(w.findChild<myPushButton *>("QBtn_Encry")->selectedText(), QStringLiteral("T:解密"));

    QCoreApplication::removeTranslator(&translator);
    emit SetLanguage::getInstance()->LanguageChaned();
    QCOMPARE(g_ChTypeNames.at(24), QStringLiteral("超低"));
    QCOMPARE(w.findChild<QPushButton *>("QB_File_Menu")->text(), QStringLiteral("文件"));
}

void TestTarnex::backgroundFollowsLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("image");
    QTest::newRow("English") << int(kLanguageEnglish) << "Face/EN_Main";
    QTest::newRow("Chinese") << int(kLanguageChinese) << "Face/CH_Main";
    QTest::newRow("unknown id") << 7 << "Face/EN_Main";
}

void TestTarnex::backgroundFollowsLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, image);
    const QImage expected = QImage(g_ThemeRoot + image).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!expected.isNull());
    const QImage other = QImage(g_ThemeRoot + (image.contains("EN_") ? "Face/CH_Main" : "Face/EN_Main"))
                             .convertToFormat(QImage::Format_RGB32);

    TARNEX w;
    g_LanguageId = language == kLanguageChinese ? kLanguageEnglish : kLanguageChinese;
    w.grab();       // painted once in the other language
    g_LanguageId = language;
    const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Points of the background that no child covers and where the two
    // language variants differ.
    int compared = 0;
    for (int y = 0; y < 730 && compared < 20; y += 7) {
        for (int x = 0; x < 1280 && compared < 20; x += 13) {
            if (w.childAt(x, y) || expected.pixel(x, y) == other.pixel(x, y))
                continue;
            QCOMPARE(shot.pixel(x, y), expected.pixel(x, y));
            ++compared;
        }
    }
    QVERIFY(compared > 0);
}

void TestTarnex::firstPaintImagesPrefetched_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(kLanguageEnglish);
    QTest::newRow("Chinese") << int(kLanguageChinese);
}

// The images the window's first paint shows are the ones the worker was
// given: none that the window asks for is missing from the list, and none on
// the list is left unused.
void TestTarnex::firstPaintImagesPrefetched()
{
    QFETCH(int, language);
    g_LanguageId = language;
    clearSkinImages();
    TARNEX w;
    w.grab();
    QCOMPARE(skinImageCounts().unlisted, 0);
    QCOMPARE(skinImageCounts().prefetchedWaiting, 0);
}

// The EQ columns that no output shows are built after the first frame, and
// however long that frame takes to paint, never before it is handed out.
void TestTarnex::lateColumnsAfterFirstFrame()
{
    TARNEX w;
    FirstFrameLook look(&w);
    w.installEventFilter(&look);
    SlowPaint slow;
    w.findChild<CRQStatic *>()->installEventFilter(&slow);
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(look.columnsSeen >= 0, kWaitLimitMs);
    QVERIFY2(look.columnsSeen < kBandCount, "the late columns were built inside the first frame");
    QTRY_COMPARE_WITH_TIMEOUT(w.findChildren<OutEQControls *>().size(), kBandCount, kWaitLimitMs);
}

// The page's combo boxes build their lists when they first open, not for
// the window's first frame.
void TestTarnex::comboListsBuiltWhenOpened()
{
    TARNEX w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    const QList<ComBoxBtn *> boxes = w.findChildren<ComBoxBtn *>();
    QCOMPARE(boxes.size(), 6);
    for (ComBoxBtn *box : boxes)
        QVERIFY2(!box->findChild<QAbstractItemView *>(), qPrintable(box->objectName()));
}

void TestTarnex::lockView()
{
    TARNEX w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *lock = w.findChild<myPushButton *>("QBtn_Encry");

    setLockMarker(true);
    w.refreshChannelData(false);
    QVERIFY(g_Locked);
    QVERIFY(w.lockOverlay()->isVisible());
    QCOMPARE(w.lockOverlay()->geometry(), QRect(3, 76, 1274, 651));
    QVERIFY(lock->isSelected());
    QCOMPARE(lock->text(), QStringLiteral("解密"));

    // The mixer and the delay dialog refuse to open.
    for (const char *button : {"QBtn_Mixer", "QBtn_Delay"}) {
        m_catcher.clear();
        QTest::mouseClick(w.findChild<QPushButton *>(button), Qt::LeftButton);
        QVERIFY(m_catcher.waitFor(1));
        QCOMPARE(m_catcher.messages.first().text, QStringLiteral("数据已加密!"));
        QCOMPARE(m_catcher.messages.first().kind, int(kMsgWarning));
        QCOMPARE(m_catcher.messages.first().autoCloseMs, 2200);
    }

    // The output-only refresh leaves the lock view alone.
    setLockMarker(false);
    w.refreshChannelData(true);
    QVERIFY(w.lockOverlay()->isVisible());
    w.refreshChannelData(false);
    QVERIFY(!g_Locked);
    QVERIFY(w.lockOverlay()->isHidden());
    QVERIFY(!lock->isSelected());
    QCOMPARE(lock->text(), QStringLiteral("加密"));
}

void TestTarnex::presetFileRefreshWaitsForRunningShade_data()
{
    QTest::addColumn<bool>("refresh");
    QTest::newRow("preset file sent") << true;
    QTest::newRow("no refresh asked") << false;
}

// A sent preset file refreshes every pane only once the shade is gone, also
// when its shade request arrives while another shade still runs. The full
// refresh shows as the lock state taken from the data.
void TestTarnex::presetFileRefreshWaitsForRunningShade()
{
    QFETCH(bool, refresh);
    TARNEX w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    LoadDisplayDlg *load = w.loadDialog();
    setLockMarker(true);
    QVERIFY(!g_Locked);

    bool ran = false, lockedInside = true, shadeUp = false;
    QTimer::singleShot(50, &w, [&] {
        shadeUp = load->isVisible() && load->isModal();
        w.SLOT_PresetFile_Func(refresh);        // returns at once: a shade runs
        ran = true;
        lockedInside = g_Locked;
        load->setPersent(load->maxRange());     // the transfer ends, the shade fades
    });
    w.SLOT_showProcessBar();
    QVERIFY(ran);
    QVERIFY(shadeUp);
    QVERIFY(!lockedInside);
    QVERIFY(load->isHidden());
    QCOMPARE(g_Locked, refresh);
    QCOMPARE(w.lockOverlay()->isVisible(), refresh);
}

VX_TEST_MAIN(TestTarnex, programStart())
#include "tst_tarnex.moc"
