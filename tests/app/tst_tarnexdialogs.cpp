// The lock overlay's shade and what it leaves whole, the about box and the
// default-source dialog.

#include "tst_tarnexsupport.h"
#include "records/ProductStrings.h"

#include "AboutDlg.h"
#include "ComBoxBtn.h"
#include "DefaultSourceDlg.h"
#include "NoPowerFrom.h"
#include "TARNEX.h"

#include <QGridLayout>
#include <QLabel>

// Every slot builds its own widgets, but they read shared globals (the model fixture,
// g_DeviceVersion, g_LanguageId, g_CurSys), so cleanup puts those back after each test.
class TestTarnexDialogs : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls cleanup after every test function and after every data row, so a language or
    // device version set by one row never reaches the next.
    void cleanup()
    {
        ModelFixture::reset();
        g_DeviceVersion.clear();
        g_LanguageId = kLanguageEnglish;
    }

    void overlayLeavesMasterVolumeCorner();
    void captionsWholeUnderLock_data();
    void captionsWholeUnderLock();
    void aboutVersions();
    void aboutNameAndLogo();
    void aboutSerialLine_data();
    void aboutSerialLine();
    void aboutIndentInChinese();
    void defaultSourceShown_data();
    void defaultSourceShown();
    void defaultSourceChosen();
    void mainWindowOpensAndDeletesThem();
};

// The overlay sits on a plain host the window's size, with the geometry the main window gives it
// when locked. The expected polygon is the full rectangle minus a bottom-left corner 180 wide and
// 651 - 468 = 183 high.
void TestTarnexDialogs::overlayLeavesMasterVolumeCorner()
{
    QWidget host;
    host.resize(1280, 730);
    auto *overlay = new NoPowerFrom(&host);
    QCOMPARE(overlay->objectName(), QStringLiteral("NoPowerFrom"));
    QCOMPARE(overlay->findChild<QLabel *>("labelPwtext")->text(), QStringLiteral("数据已加密"));
    overlay->setGeometry(3, 76, 1274, 651);
    const QImage shot = overlay->grab().toImage();

    const QPolygon poly = overlay->shadePolygon();
    QCOMPARE(poly, QPolygon({QPoint(0, 0), QPoint(1274, 0), QPoint(1274, 651), QPoint(180, 651),
                             QPoint(180, 468), QPoint(0, 468)}));
    // Shaded above the corner, clear inside it.
    const QColor shade = shot.pixelColor(10, 10);
    QVERIFY(shot.pixelColor(90, 600) != shade);
    QCOMPARE(shot.pixelColor(400, 600), shade);
    QCOMPARE(shot.pixelColor(1270, 640), shade);
    // The pair at x 178 and 182 pins the corner's right edge to x 180, within a couple of pixels.
    QVERIFY(shot.pixelColor(178, 640) != shade);
    QCOMPARE(shot.pixelColor(182, 640), shade);

    // The polygon stays as it was first computed.
    overlay->resize(800, 400);
    overlay->grab();
    QCOMPARE(overlay->shadePolygon().at(1), QPoint(1274, 0));
}

// In window coordinates the clear corner's edge is 3 + 180 = 183 and its top is 76 + 468 = 544.
// The master area (x 57 to 150) lies wholly left of that edge, and the outputs area (x 151 to 214)
// straddles it.
void TestTarnexDialogs::captionsWholeUnderLock_data()
{
    // The background captions beside the edge of the overlay's clear corner
    // (x 183, from y 544 down): the master volume's stays clear with its
    // pane, the output strips' is shaded with the strips; neither is cut.
    QTest::addColumn<int>("language");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("shaded");
    for (int language : {int(kLanguageEnglish), int(kLanguageChinese)}) {
        const char *name = language == kLanguageEnglish ? "English" : "Chinese";
        QTest::addRow("master, %s", name) << language << QRect(57, 544, 94, 30) << false;
        // Between the master-volume pane and the first strip.
        QTest::addRow("outputs, %s", name) << language << QRect(151, 544, 64, 180) << true;
    }
}

// The window is unlocked again after the locked grab, so both grabs come from one window and it is
// left as it was.
void TestTarnexDialogs::captionsWholeUnderLock()
{
    QFETCH(int, language);
    QFETCH(QRect, area);
    QFETCH(bool, shaded);
    g_LanguageId = language;
    TARNEX w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QImage open = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    setLockMarker(true);
    w.refreshChannelData(false);
    QVERIFY(w.lockOverlay()->isVisible());
    const QImage locked = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    setLockMarker(false);
    w.refreshChannelData(false);

    // The caption's pixels: the light ones of the open view.
    int caption = 0, changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = open.pixel(x, y);
            // A pixel counts as caption only when its darkest channel is at least 150. For example
            // (200, 160, 255) counts, and (255, 255, 100) is skipped.
            if (qMin(qRed(c), qMin(qGreen(c), qBlue(c))) < 150)
                continue;
            ++caption;
            if (locked.pixel(x, y) != c)
                ++changed;
        }
    }
    // Requiring 20 light pixels keeps an empty area from passing the check below as 0 of 0.
    // Requiring changed to be all or none makes a caption cut by the corner's edge fail.
    QVERIFY2(caption >= 20, qPrintable(QStringLiteral("no caption in the area (%1 pixels)").arg(caption)));
    QVERIFY2(changed == (shaded ? caption : 0),
             qPrintable(QStringLiteral("%1 of the caption's %2 pixels shaded").arg(changed).arg(caption)));
}

// The inner scope destroys the first dialog before g_DeviceVersion is set, so it shows the state
// before any link.
void TestTarnexDialogs::aboutVersions()
{
    {
        AboutDlg before;
        QCOMPARE(before.softwareVersionText(), QStringLiteral("VAZO-RE1.01"));
        QVERIFY(before.deviceVersionText().isEmpty());      // nothing linked yet
        QVERIFY(before.serialText().isEmpty());             // 0xFF bytes by default
        QCOMPARE(before.size(), QSize(340, 220));
        QVERIFY(before.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!before.findChild<QLabel *>("QLabel_About_copyright")->text().isEmpty());
    }
    // The version carries markup, and the label must be plain text, so the tags would show
    // literally rather than be rendered.
    g_DeviceVersion = QStringLiteral("<b>VAZO-RE1.00</b>");
    AboutDlg after;
    QCOMPARE(after.deviceVersionText(), g_DeviceVersion);
    QCOMPARE(after.findChild<QLabel *>("QLabel_About_DrivceVersion")->textFormat(), Qt::PlainText);
}

// Name and logo must lie within y 25 to 129 and overlap no other direct child of the box, nor each
// other.
void TestTarnexDialogs::aboutNameAndLogo()
{
    AboutDlg dlg;
    auto *name = dlg.findChild<QLabel *>("QLabel_About_Name");
    auto *logo = dlg.findChild<QLabel *>("QLabel_About_Logo");
    QVERIFY(name && logo);
    QCOMPARE(name->text(), g_ProductName);
    QCOMPARE(name->textFormat(), Qt::PlainText);
    QVERIFY(!logo->pixmap(Qt::ReturnByValue).isNull());

    // Both sit in the area between the title band and the version rows,
    // clear of every other widget of the box.
    for (QLabel *label : {name, logo}) {
        const QRect r = label->geometry();
        QVERIFY2(r.top() >= 25 && r.bottom() < 130, qPrintable(label->objectName()));
        QVERIFY(r.left() >= 0 && r.right() < dlg.width());
        for (QWidget *other : dlg.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other != name && other != logo)
                QVERIFY2(!r.intersects(other->geometry()),
                         qPrintable(label->objectName() + " overlaps " + other->objectName()));
        }
    }
    QVERIFY(!name->geometry().intersects(logo->geometry()));

    // The logo is drawn over the background: its square differs from the
    // bare background image there.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QImage shot = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage bare = QImage(g_ThemePublic + "About_BG").convertToFormat(QImage::Format_RGB32);
    // The bare image has the dialog's size, so the same pixel coordinates compare like for like.
    QCOMPARE(bare.size(), dlg.size());
    int drawn = 0;
    const QRect square = logo->geometry();
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            if (shot.pixel(x, y) != bare.pixel(x, y))
                ++drawn;
    // More than half of the logo square must differ from the bare background, so a blank or
    // missing logo fails.
    QVERIFY2(drawn > square.width() * square.height() / 2, qPrintable(QString::number(drawn)));
}

// The rows show the serial's rules. Surrounding spaces are trimmed. Text ends at the first zero
// byte. The marker word must appear with that exact case, or the line is empty. 33 + 7 = 40 bytes
// fill the field with no terminator. Each invalid byte becomes U+FFFD.
void TestTarnexDialogs::aboutSerialLine_data()
{
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<QString>("line");
    QTest::newRow("product serial") << QByteArray("  VORNEXA-0042 ") << "S/N: VORNEXA-0042";
    QTest::newRow("cut at zero") << QByteArray("VORNEXA7\0junk", 13) << "S/N: VORNEXA7";
    QTest::newRow("other text") << QByteArray("ACME-1") << "";
    QTest::newRow("case differs") << QByteArray("vornexa-1") << "";
    QTest::newRow("full 40 bytes, no zero") << QByteArray(33, 'x') + "VORNEXA" << "S/N: " + QString(33, 'x') + "VORNEXA";
    QTest::newRow("invalid UTF-8") << QByteArray("\xff\xfe VORNEXA") << "S/N: \xef\xbf\xbd\xef\xbf\xbd VORNEXA";
}

// The field is zeroed over its 40 bytes before at most 40 bytes are copied in, so shorter inputs
// end in zeros. The write is done under g_ModelMutex.
void TestTarnexDialogs::aboutSerialLine()
{
    QFETCH(QByteArray, info);
    QFETCH(QString, line);
    {
        QMutexLocker lock(&g_ModelMutex);
        std::memset(g_CurSys.b + kSysSerial, 0, 40);
        std::memcpy(g_CurSys.b + kSysSerial, info.constData(), size_t(qMin(40, int(info.size()))));
    }
    AboutDlg dlg;
    QCOMPARE(dlg.serialText(), line);
}

// Only the Chinese layout gets a 20-pixel left margin on the grid; the English one has none.
void TestTarnexDialogs::aboutIndentInChinese()
{
    g_LanguageId = kLanguageChinese;
    AboutDlg zh;
    auto *grid = zh.findChild<QGridLayout *>("gridLayout");
    QCOMPARE(grid->contentsMargins(), QMargins(20, 0, 0, 0));
    g_LanguageId = kLanguageEnglish;
    AboutDlg en;
    QCOMPARE(en.findChild<QGridLayout *>("gridLayout")->contentsMargins(), QMargins(0, 0, 0, 0));
}

// Byte 1 maps to index 0 and byte 5 to index 1. Byte 0 has no entry (index -1, empty text). Byte 3
// is shown as the index-0 entry without the stored byte being rewritten.
void TestTarnexDialogs::defaultSourceShown_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("high level") << 1 << 0 << "高电平";
    QTest::newRow("player") << 5 << 1 << "播放器";
    QTest::newRow("optical: no entry") << 0 << -1 << "";
    QTest::newRow("low level shows high level") << 3 << 0 << "高电平";
}

// The dialog is closed and destroyed inside the scope, and the byte is checked again afterwards:
// neither showing, closing nor destruction stores anything.
void TestTarnexDialogs::defaultSourceShown()
{
    QFETCH(int, byte);
    QFETCH(int, index);
    QFETCH(QString, text);
    g_CurSys.b[kSysDefaultSource] = uint8_t(byte);
    {
        DefaultSourceDlg dlg;
        QCOMPARE(dlg.sourceBox()->currentIndex(), index);
        QCOMPARE(dlg.sourceBox()->currentText(), text);
        QCOMPARE(int(g_CurSys.b[kSysDefaultSource]), byte);     // showing writes nothing
        dlg.close();
    }
    QCOMPARE(int(g_CurSys.b[kSysDefaultSource]), byte);
}

// The start byte 3 shows as index 0. Choosing index 1 stores 5, and choosing index 0 afterwards
// stores 1, so each change of choice writes its byte at once.
void TestTarnexDialogs::defaultSourceChosen()
{
    g_CurSys.b[kSysDefaultSource] = 3;
    DefaultSourceDlg dlg;
    dlg.sourceBox()->setCurrentIndex(1);
    QCOMPARE(int(g_CurSys.b[kSysDefaultSource]), 5);
    dlg.sourceBox()->setCurrentIndex(0);
    QCOMPARE(int(g_CurSys.b[kSysDefaultSource]), 1);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("开机默认音源"));
    QCOMPARE(dlg.size(), QSize(348, 190));
}

// Each dialog is reached through the main window. A timer 50 ms later finds it among the top-level
// widgets, records whether it is modal and closes it.
void TestTarnexDialogs::mainWindowOpensAndDeletesThem()
{
    TARNEX w;
    for (int which = 0; which < 2; ++which) {
        QPointer<QDialog> seen;
        bool modal = false;
        QTimer::singleShot(50, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if ((qobject_cast<AboutDlg *>(top) || qobject_cast<DefaultSourceDlg *>(top))
                    && top->isVisible()) {
                    seen = static_cast<QDialog *>(top);
                    modal = top->isModal();
                    seen->close();
                }
            }
        });
        // The checks below pass only if these calls return after the dialog is closed, because the
        // timer must already have run by then.
        if (which == 0)
            w.showAboutBox();
        else
            w.showDefaultSourceDialog();
        QVERIFY(modal);
        QVERIFY(seen.isNull());     // deleted once closed
    }
}

VX_TEST_MAIN(TestTarnexDialogs, programStart())
#include "tst_tarnexdialogs.moc"
