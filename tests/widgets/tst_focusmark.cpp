// Keyboard focus shows on every button that draws its own face (the image
// push button, the image drop-down) and on those the skin's style sheet
// draws: a white ring appears inside the face of the control that Tab moves
// to, in each of its states, and goes again when Tab moves on. A click gives
// the focus without the ring.

#include "ComBoxBtn.h"
#include "FocusMark.h"
#include "UiGlobals.h"
#include "myPushButton.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include "tst_main.h"

namespace {

// ImageButton builds a myPushButton with skin images, StyledButton a plain QPushButton whose look
// comes only from the style sheet, and ImageCombo a ComBoxBtn with images.
enum Kind { ImageButton, StyledButton, ImageCombo };

bool isWhite(QRgb c)
{
    // A pixel counts as white when each channel is at least 235, so pixels slightly off pure white
    // count too.
    return qMin(qRed(c), qMin(qGreen(c), qBlue(c))) >= 235;
}

} // namespace

class TestFocusMark : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void markFollowsTheFocus_data();
    void markFollowsTheFocus();
    void clickShowsNoMark_data();
    void clickShowsNoMark();
};

void TestFocusMark::initTestCase()
{
    g_UiScale = 1.0f;
    QFile sheet(QStringLiteral(":/Theme/Default/MainStyle.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    // The default skin's style sheet is applied to the whole application. The styled rows get
    // their look only from it, and each subject carries the object name from its row.
    qApp->setStyleSheet(QString::fromLatin1(sheet.readAll()));
    // Called once, before any window is shown. clickShowsNoMark relies on hasKeyboardFocus telling
    // a focus given by Tab from one given by a click.
    trackKeyboardFocus();
}

void TestFocusMark::markFollowsTheFocus_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("inside");       // the ring lies inside the face's rim
    QTest::newRow("image button") << int(ImageButton) << "QBtn_Encry" << false << false << true;
    QTest::newRow("image button, hover") << int(ImageButton) << "QBtn_Encry" << false << true << true;
    QTest::newRow("image button, selected") << int(ImageButton) << "QBtn_Encry" << true << false << true;
    QTest::newRow("image button, selected hover") << int(ImageButton) << "QBtn_Encry" << true << true << true;
    QTest::newRow("text button") << int(StyledButton) << "QB_File_Menu" << false << false << true;
    QTest::newRow("text button, hover") << int(StyledButton) << "QB_File_Menu" << false << true << true;
    QTest::newRow("accent button") << int(StyledButton) << "QB_next" << false << false << true;
    // A glyph without a rim: the ring is its edge.
    QTest::newRow("close button") << int(StyledButton) << "QB_CloseDlg" << false << false << false;
    QTest::newRow("image drop-down") << int(ImageCombo) << "QCombo_DefSource" << false << false << true;
    QTest::newRow("image drop-down, hover") << int(ImageCombo) << "QCombo_DefSource" << false << true << true;
}

void TestFocusMark::markFollowsTheFocus()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(bool, selected);
    QFETCH(bool, hover);
    QFETCH(bool, inside);

    QWidget window;
    window.resize(160, 90);
    // Created before the subject, so it comes first in the default tab order: one Tab from it
    // reaches the subject, and Backtab returns.
    auto *before = new QPushButton(QStringLiteral("before"), &window);
    before->setGeometry(0, 0, 60, 23);
    QWidget *subject = nullptr;
    if (kind == ImageButton) {
        const QString b = QStringLiteral(":/Theme/Default/Button/Btn");
        auto *button = new myPushButton(&window);
        // Only the first three image states are given; the rest are empty strings.
        button->setImages(b + "_Normal", b + "_Focus", b + "_Sel", QString(), QString(), QString());
        // Set before showing, so both the plain and the marked grab are taken in the row's
        // selected state.
        button->setSelected(selected, false);
        subject = button;
    } else if (kind == StyledButton) {
        auto *button = new QPushButton(&window);
        if (name == QLatin1String("QB_CloseDlg")) {
            button->setFixedSize(16, 16);
        } else {
            // Text buttons get a fixed 62 x 23 face, and the ring count below is computed from
            // that size.
            button->setFixedSize(62, 23);
            button->setText(QStringLiteral("File"));
        }
        subject = button;
    } else {
        auto *box = new ComBoxBtn(&window);
        box->setImages(QStringLiteral(":/Theme/Default/Public/InputSource_Normal"),
                       QStringLiteral(":/Theme/Default/Public/InputSource_Focus"));
        box->addItems({QStringLiteral("Hi.Level"), QStringLiteral("Player")});
        subject = box;
    }
    subject->setObjectName(name);
    subject->move(20, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(before->hasFocus());
    if (hover) {
        const QPoint centre = subject->geometry().center();
        // The pointer first goes to a point away from the subject, so the move onto its centre
        // enters it and the hover look is drawn before the grabs.
        QTest::mouseMove(window.windowHandle(), QPoint(150, 80));
        QTest::mouseMove(window.windowHandle(), centre);
        QTRY_VERIFY(subject->underMouse());
    }

    // Both grabs are converted to RGB32 so that their pixels compare without alpha.
    const QImage plain = subject->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Tab is sent to whichever widget has the focus, here the "before" button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(subject->hasFocus());
    const QImage marked = subject->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Adding the ring must not change the face's size.
    QCOMPARE(marked.size(), plain.size());

    // White pixels that the focus added, on a ring inside the edge.
    int added = 0;
    bool onEdge = false;
    for (int y = 0; y < marked.height(); ++y) {
        for (int x = 0; x < marked.width(); ++x) {
            if (isWhite(marked.pixel(x, y)) && !isWhite(plain.pixel(x, y))) {
                ++added;
                // The outer 2 pixels on each side count as the edge.
                if (x < 2 || y < 2 || x >= marked.width() - 2 || y >= marked.height() - 2)
                    onEdge = true;
            }
        }
    }
    // The ring must add at least width + height white pixels; a 62 x 23 text button needs 85.
    const int need = marked.width() + marked.height();
    QVERIFY2(added >= need, qPrintable(QStringLiteral("%1 white pixels added, %2 needed").arg(added).arg(need)));
    // For rows marked inside, no added white may fall in the edge band.
    if (inside)
        QVERIFY(!onEdge);   // the face's own rim stays as the state draws it

    // Tab back: the mark goes, the state's look is as before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTRY_VERIFY(before->hasFocus());
    // With the focus gone, the face is pixel for pixel the plain grab of the same state.
    QCOMPARE(subject->grab().toImage().convertToFormat(QImage::Format_RGB32), plain);
}

void TestFocusMark::clickShowsNoMark_data()
{
    QTest::addColumn<bool>("image");
    QTest::newRow("image button") << true;
    QTest::newRow("text button") << false;
}

void TestFocusMark::clickShowsNoMark()
{
    QFETCH(bool, image);
    QWidget window;
    window.resize(160, 90);
    auto *before = new QPushButton(QStringLiteral("before"), &window);
    before->setGeometry(0, 0, 60, 23);
    QPushButton *subject;
    if (image) {
        const QString b = QStringLiteral(":/Theme/Default/Button/Btn");
        auto *button = new myPushButton(&window);
        button->setImages(b + "_Normal", b + "_Focus", b + "_Sel", QString(), QString(), QString());
        button->setObjectName(QStringLiteral("QBtn_Encry"));
        subject = button;
    } else {
        subject = new QPushButton(QStringLiteral("File"), &window);
        subject->setObjectName(QStringLiteral("QB_File_Menu"));
        subject->setFixedSize(62, 23);
    }
    subject->move(20, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Tabbed to first: the keyboard focus; a click elsewhere ends it.
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(subject->hasFocus());
    QVERIFY(hasKeyboardFocus(subject));
    // Clicking the other button moves the focus away, so the next focus the subject gets comes
    // from the click alone.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, before->geometry().center());
    QTRY_VERIFY(before->hasFocus());

    // Clicked: the focus, and the face as without it.
    const QPoint centre = subject->geometry().center();
    QTest::mouseMove(window.windowHandle(), centre);
    QTRY_VERIFY(subject->underMouse());
    // The plain image is taken under the pointer, so the hover look is in both grabs and the only
    // difference the click could add is the focus.
    const QImage plain = subject->grab().toImage();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY(subject->hasFocus());
    // Focus from a click does not count as keyboard focus.
    QVERIFY(!hasKeyboardFocus(subject));
    QCOMPARE(subject->grab().toImage(), plain);
}

VX_TEST_MAIN(TestFocusMark, testmain::widgets())
#include "tst_focusmark.moc"
