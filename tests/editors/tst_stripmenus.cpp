// The strips' two menus. Type menu: enabled and checked states for a table of
// type sets, a type chosen by mouse with its defaults, the same type bringing
// them back, no menu while locked or before the output is set, a language
// change that rebuilds without piling up actions, and a menu built on first
// use that shows the stored types and the language of that moment. Link menu: the choices by
// mouse, the group image and a stored group without one, its rows readable and
// in the skin's colours.
#include <QtTest>

#include "CH_Map_Button.h"
#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "LinkButton.h"
#include "UiGlobals.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <QSignalSpy>
#include <QTranslator>
#include <QWidgetAction>

#include "tst_panesuite.h"
#include "tst_main.h"
#include "tst_modelfixture.h"

namespace {

using Types = QVector<int>;

void setTypes(const Types &types)
{
    QMutexLocker lock(&g_ModelMutex);
    for (int o = 0; o < kOutputCount; ++o)
        g_CurSys.b[kSysChannelType + o] = uint8_t(types.at(o));
}

// Runs step on the menu that pops up next (once it is shown); a menu left
// open is closed after a while so that a failing step cannot hang the test.
template <typename Step>
void onNextPopup(Step step, int delayMs = 50)
{
    QTimer::singleShot(delayMs, [step] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        step(menu);
    });
    QTimer::singleShot(3000, [] {
        while (QWidget *p = QApplication::activePopupWidget())
            p->close();
    });
}

void clickAction(QMenu *menu, QAction *action)
{
    QVERIFY(menu && action);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// The skin's own sheet, as the program applies it at scale 1.
bool applySkinSheet()
{
    QFile sheet(QStringLiteral(":/Theme/Default/MainStyle.qss"));
    if (!sheet.open(QIODevice::ReadOnly))
        return false;
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    return true;
}

QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

class TestStripMenus : public PaneSuite<>
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typeRules_data();
    void typeRules();
    void typeChosenByMouse();
    void typeButtonRefusals();
    void typeMenuRebuiltOnce();
    void typeMenuBuiltWhenUsed();
    void linkChosenByMouse();
    void linkImage();
    void linkRowsReadable();
    void linkMenuInSkinColours();

private:
};

void TestStripMenus::initTestCase()
{
    g_ThemeButton = QStringLiteral(":/Theme/Default/Button/");
}

void TestStripMenus::init()
{
    ModelFixture::reset();
    openHost({300, 300});
}

void TestStripMenus::cleanup()
{
    closeHost();
    qApp->setStyleSheet(QString());
}

void TestStripMenus::typeRules_data()
{
    QTest::addColumn<Types>("types");
    QTest::addColumn<int>("route");
    QTest::addColumn<Types>("disabled");
    QTest::addColumn<Types>("checked");

    // The later output's choice decides over the earlier one's.
    const Types tweeterWoofer{1, 0, 3, 0, 0, 0};
    QTest::newRow("tweeter and woofer, tweeter's menu")
        << tweeterWoofer << 0 << Types{3, 5, 6} << Types{1, 3};
    QTest::newRow("tweeter and woofer, woofer's menu")
        << tweeterWoofer << 2 << Types{1, 4} << Types{1, 3};
    QTest::newRow("tweeter and woofer, a free output's menu")
        << tweeterWoofer << 1 << Types{1, 3, 4, 5, 6} << Types{1, 3};
    QTest::newRow("defaults, output 1")
        << Types{1, 7, 2, 8, 13, 16} << 0 << Types{2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 18}
        << Types{1, 2, 7, 8, 13, 16};
    QTest::newRow("defaults, output 6")
        << Types{1, 7, 2, 8, 13, 16} << 5 << Types{1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 15}
        << Types{1, 2, 7, 8, 13, 16};
    QTest::newRow("a code above 24 is skipped")
        << Types{30, 0, 0, 0, 0, 24} << 0 << Types{22, 23, 24} << Types{24};
    QTest::newRow("one type on two outputs, the later decides")
        << Types{22, 22, 0, 0, 0, 0} << 1 << Types{} << Types{22};
    QTest::newRow("one type on two outputs, the earlier's menu")
        << Types{22, 22, 0, 0, 0, 0} << 0 << Types{22, 24} << Types{22};
    QTest::newRow("nothing set") << Types(6, 0) << 3 << Types{} << Types{};
}

void TestStripMenus::typeRules()
{
    QFETCH(Types, types);
    QFETCH(int, route);
    QFETCH(Types, disabled);
    QFETCH(Types, checked);
    setTypes(types);
    CH_Map_Button button(m_window);
    button.setRoute(route, kClassOutput);
    button.applyTypeRules();
    Types isDisabled, isChecked;
    for (int t = 0; t < kChannelTypeCount; ++t) {
        if (!button.typeAction(t)->isEnabled())
            isDisabled << t;
        if (button.typeAction(t)->isChecked())
            isChecked << t;
    }
    QCOMPARE(isDisabled, disabled);
    QCOMPARE(isChecked, checked);
    // Code 30 shows as no type, and the refresh leaves the stored byte alone.
    if (types.at(route) >= kChannelTypeCount) {
        QCOMPARE(button.shownType(), 0);
        QCOMPARE(button.text(), QString());
        QCOMPARE(int(g_CurSys.b[kSysChannelType + route]), types.at(route));
    }
}

void TestStripMenus::typeChosenByMouse()
{
    setTypes({1, 7, 2, 8, 13, 16});
    auto *button = new CH_Map_Button(m_window);
    button->setGeometry(0, 0, 78, 18);
    button->setRoute(4, kClassOutput);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(button->text(), g_ChTypeNames.at(13));
    QSignalSpy changed(button, &CH_Map_Button::CHTypeChanged);

    // Rear, then rear-left woofer (type 14): 70..320 Hz, inputs 3 and 7.
    onNextPopup([](QMenu *menu) {
        QAction *rear = actionNamed(menu, QString::fromUtf8("后置"));
        clickAction(menu, rear);
        onNextPopup([rear](QMenu *sub) {
            QCOMPARE(sub, rear->menu());
            QAction *woofer = sub->actions().at(2);
            QCOMPARE(woofer->data().toInt(), 14);
            QVERIFY(woofer->isEnabled());
            clickAction(sub, woofer);
        }, 300);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(int(g_CurSys.b[kSysChannelType + 4]), 14);
    QCOMPARE(int(g_CurData.out[4].crossover.hpFreq()), 70);
    QCOMPARE(int(g_CurData.out[4].crossover.lpFreq()), 320);
    QCOMPARE(int(g_CurData.out[4].mixA.level[2]), 100);
    QCOMPARE(button->text(), g_ChTypeNames.at(14));

    // The same type again after the crossover and mix were edited: the
    // type's defaults come back, and the choice is reported.
    g_CurData.out[4].crossover.setHpFreq(90);
    g_CurData.out[4].mixA.level[5] = 30;
    onNextPopup([](QMenu *menu) {
        QAction *rear = actionNamed(menu, QString::fromUtf8("后置"));
        clickAction(menu, rear);
        onNextPopup([rear](QMenu *sub) { clickAction(sub, sub->actions().at(2)); }, 300);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(int(g_CurSys.b[kSysChannelType + 4]), 14);
    QCOMPARE(int(g_CurData.out[4].crossover.hpFreq()), 70);
    QCOMPARE(int(g_CurData.out[4].mixA.level[5]), 0);

    // "空" by keys: Space opens the menu, Return takes its first entry.
    onNextPopup([](QMenu *menu) {
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(int(g_CurSys.b[kSysChannelType + 4]), 0);
    QCOMPARE(int(g_CurData.out[4].crossover.hpFreq()), 20);
    QCOMPARE(button->text(), QString());
}

void TestStripMenus::typeButtonRefusals()
{
    auto *button = new CH_Map_Button(m_window);
    button->setGeometry(0, 0, 78, 18);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    const SysData sysBefore = g_CurSys;
    const PresetData before = g_CurData;
    QSignalSpy changed(button, &CH_Map_Button::CHTypeChanged);
    // The menu runs inside the click: a pop-up shown is seen and closed.
    bool popped = false;
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&popped] {
        if (QWidget *p = QApplication::activePopupWidget()) {
            popped = true;
            p->close();
        }
    });
    probe.start(10);

    // Before the strip set its output: no menu, and a choice writes nothing.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!popped && !QApplication::activePopupWidget());
    button->CH_Map_Changed(button->typeAction(kSub));
    QCOMPARE(button->shownType(), 0);

    // Locked: the arrow cursor and no menu.
    button->setRoute(0, kClassOutput);
    button->setLocked(true);
    QCOMPARE(button->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!popped && !QApplication::activePopupWidget());

    // Locked data: the edit path refuses the choice.
    button->setLocked(false);
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    g_Locked = true;
    button->CH_Map_Changed(button->typeAction(kSub));
    g_Locked = false;
    QCOMPARE(changed.count(), 0);
    QVERIFY(std::memcmp(&sysBefore, &g_CurSys, sizeof sysBefore) == 0);
    QVERIFY(std::memcmp(&before, &g_CurData, sizeof before) == 0);
}

void TestStripMenus::typeMenuRebuiltOnce()
{
    CH_Map_Button button(m_window);
    button.setRoute(1, kClassOutput);
    QVERIFY(button.menu());
    const int actions = button.findChildren<QAction *>().size();
    const int rows = button.findChildren<MyMenuItem *>().size();
    QCOMPARE(rows, 4);
    for (int i = 0; i < 3; ++i) {
        button.retranslate();
        QVERIFY(button.menu());
    }
    QCOMPARE(button.findChildren<QAction *>().size(), actions);
    QCOMPARE(button.findChildren<MyMenuItem *>().size(), rows);
    QCOMPARE(button.findChildren<QMenu *>().size(), 5);
    // One choice, one report.
    QSignalSpy changed(&button, &CH_Map_Button::CHTypeChanged);
    emit button.menu()->triggered(button.typeAction(kSub));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(int(g_CurSys.b[kSysChannelType + 1]), int(kSub));
}

void TestStripMenus::typeMenuBuiltWhenUsed()
{
    auto *button = new CH_Map_Button(m_window);
    button->setGeometry(0, 0, 78, 18);
    button->setRoute(2, kClassOutput);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Opens the menu by click and reads the checked types and the first
    // entry's text from the menu that pops up.
    auto popUp = [button] {
        Types checked;
        QString first;
        onNextPopup([&checked, &first](QMenu *menu) {
            QVERIFY(menu);
            first = menu->actions().value(0) ? menu->actions().at(0)->text() : QString();
            for (QAction *a : menu->findChildren<QAction *>())
                if (a->isChecked())
                    checked << a->data().toInt();
            menu->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        std::sort(checked.begin(), checked.end());
        return qMakePair(checked, first);
    };

    // Types stored after the button was made, before its menu first showed.
    setTypes({1, 7, 22, 0, 0, 0});
    button->refreshText();
    QCOMPARE(popUp(), qMakePair(Types{1, 7, 22}, QString::fromUtf8("空")));

    // A language change after the first use, then new types: the next menu
    // is in English and shows them.
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/Language/QT_English.qm")));
    QCoreApplication::installTranslator(&english);
    const int language = g_LanguageId;
    g_LanguageId = kLanguageEnglish;
    button->retranslate();
    setTypes({0, 0, 24, 0, 0, 13});
    button->refreshText();
    const auto shown = popUp();
    QCoreApplication::removeTranslator(&english);
    g_LanguageId = language;
    button->retranslate();
    QCOMPARE(shown, qMakePair(Types{13, 24}, QStringLiteral("NULL")));
    QCOMPARE(button->text(), g_ChTypeNames.at(24));
}

void TestStripMenus::linkChosenByMouse()
{
    auto *button = new LinkButton(m_window);
    button->setGeometry(100, 280, 44, 23);
    button->setRouteID(4);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QSignalSpy clicked(button, &LinkButton::linkClicked);
    auto choose = [&](int row) {
        onNextPopup([row](QMenu *menu) {
            QVERIFY(menu);
            QCOMPARE(menu->actions().size(), 5);
            auto *action = qobject_cast<QWidgetAction *>(menu->actions().at(row));
            QVERIFY(action);
            QWidget *rowWidget = action->defaultWidget();
            QTest::mouseClick(rowWidget, Qt::LeftButton);
        });
        QTest::mouseClick(button, Qt::LeftButton);
    };
    auto groups = [] { return Types(g_LRLinkGroup, g_LRLinkGroup + kOutputCount); };

    choose(1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(g_LRLinkMode, 2);
    QCOMPARE(groups(), (Types{1, 1, 2, 2, 3, 3}));
    QCOMPARE(button->shownImage(), 3);
    choose(3);
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(g_LRLinkMode, 1);
    QCOMPARE(groups(), (Types{1, 1, 2, 2, 2, 3}));
    QCOMPARE(button->shownImage(), 2);
    choose(0);
    QCOMPARE(groups(), (Types{1, 1, 2, 2, 0, 3}));
    QCOMPARE(g_LRLinkMode, 1);
    QCOMPARE(button->shownImage(), 0);

    // Locked data: nothing changes and nothing is reported.
    g_Locked = true;
    choose(1);
    QCOMPARE(clicked.count(), 3);
    QCOMPARE(groups(), (Types{1, 1, 2, 2, 0, 3}));
}

void TestStripMenus::linkImage()
{
    LinkButton button(m_window);
    button.resize(44, 23);
    button.setRouteID(2);
    QCOMPARE(button.shownImage(), 0);
    const QImage none = button.grab().toImage();
    g_LRLinkGroup[2] = 1;
    QCOMPARE(button.shownImage(), 1);
    QVERIFY(button.grab().toImage() != none);
    // A stored group without an image draws none (and reads nothing beyond).
    g_LRLinkGroup[2] = 9;
    QCOMPARE(button.shownImage(), -1);
    g_LRLinkGroup[2] = -3;
    QCOMPARE(button.shownImage(), -1);
    QVERIFY(!button.grab().isNull());
    // The two texts of the rows, translated again.
    QVERIFY(button.menu());
    button.retranslate();
    QCOMPARE(button.findChildren<LinkBtnMenuItem *>().size(), 5);
}

void TestStripMenus::linkRowsReadable()
{
    // With the skin's sheet the rows' texts keep 4.5:1 on each row's own
    // colour.
    QVERIFY(applySkinSheet());
    LinkButton button(m_window);
    auto luminance = [](const QColor &c) {
        auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const QList<QLabel *> labels = button.menu()->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 5);
    for (QLabel *label : labels) {
        if (label->text().isEmpty())
            continue;       // the group rows are colour only
        label->ensurePolished();
        const QColor text = label->palette().color(QPalette::WindowText);
        const QColor back = label->palette().color(QPalette::Window);
        const double a = luminance(text) + 0.05, b = luminance(back) + 0.05;
        QVERIFY2(std::max(a, b) / std::min(a, b) >= 4.5, qPrintable(back.name()));
    }
    qApp->setStyleSheet(QString());
}

void TestStripMenus::linkMenuInSkinColours()
{
    QVERIFY(applySkinSheet());
    auto *button = new LinkButton(m_window);
    button->setGeometry(100, 280, 44, 23);
    button->setRouteID(0);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QImage shot;
    QList<QRect> rows;
    onNextPopup([&](QMenu *menu) {
        QVERIFY(menu);
        for (QAction *a : menu->actions())
            rows << menu->actionGeometry(a);
        shot = menu->grab().toImage();
        menu->close();
    });
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(m_window, button->rect().center()));
    qApp->setStyleSheet(QString());
    QCOMPARE(rows.size(), 5);
    auto near = [](const QColor &a, const char *b) {
        const QColor c{QLatin1String(b)};
        return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green())
                   + std::abs(a.blue() - c.blue()) <= 12;
    };
    // The menu's rim and the two text rows in the skin's panel colours; no
    // light face anywhere (only the rows' light text).
    QVERIFY2(near(shot.pixelColor(0, 0), "#485e6e"), qPrintable(shot.pixelColor(0, 0).name()));
    for (int r = 0; r < 2; ++r) {
        const QColor face = shot.pixelColor(rows.at(r).left() + 2, rows.at(r).center().y());
        QVERIFY2(near(face, "#32414c"), qPrintable(face.name()));
    }
    int light = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            light += qGray(shot.pixel(x, y)) > 235;
    QVERIFY2(light < 20, qPrintable(QString::number(light)));
    // The group rows keep the colours of their groups.
    const char *const groups[] = {"#ae00ff", "#d2d504", "#00d4d6"};
    for (int g = 0; g < 3; ++g)
        QVERIFY(near(shot.pixelColor(rows.at(2 + g).center()), groups[g]));
}

VX_TEST_MAIN(TestStripMenus, testmain::widgets())
#include "tst_stripmenus.moc"
