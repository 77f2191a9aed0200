// The link-direction dialog (its answer, its pair of choice buttons, its drag
// band) and the file-list menu row.
#include "tst_tarnexsupport.h"

#include "Msg_LinkCH_Dlg.h"
#include "RPQMenuItem.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QWindow>

// Runs the link-direction dialog modally and through its form, and runs the file-list menu row on
// a host widget.
class TestLinkDialogs : public QObject
{
    Q_OBJECT

private slots:
    void answer_data();
    void answer();
    void dragBand_data();
    void dragBand();
    void menuRow();
    void questionKeepsItsMargin_data();
    void questionKeepsItsMargin();

private:
    // Runs the dialog modally, clicking the named buttons once it shows.
    static int run(Msg_LinkCH_Dlg &dlg, const QStringList &clicks);
};

int TestLinkDialogs::run(Msg_LinkCH_Dlg &dlg, const QStringList &clicks)
{
    // A zero timer fires only once exec() has started its loop and the dialog is showing. The
    // reference to dlg stays valid because exec() blocks until done() is called.
    QTimer::singleShot(0, &dlg, [&dlg, clicks] {
        for (const QString &name : clicks) {
            auto *b = dlg.findChild<QPushButton *>(name);
            if (!b) {
                // Both -1 and -2 differ from Accepted (1) and Rejected (0), so a missing button or
                // a dialog left open cannot pass as an answer.
                dlg.done(-1);
                return;
            }
            QTest::mouseClick(b, Qt::LeftButton);
        }
        if (dlg.isVisible())
            dlg.done(-2);       // no click ended it
    });
    return dlg.exec();
}

void TestLinkDialogs::answer_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("direction");
    // Direction 0 is the left-to-right choice and 1 is right-to-left. A second click on the
    // checked choice keeps it.
    QTest::newRow("yes untouched") << QStringList{"QB_next"} << int(QDialog::Accepted) << 0;
    QTest::newRow("right twice") << QStringList{"QRB_RightToLeft", "QRB_RightToLeft", "QB_next"}
                                 << int(QDialog::Accepted) << 1;
    QTest::newRow("right then left") << QStringList{"QRB_RightToLeft", "QRB_LeftToRight", "QB_next"}
                                     << int(QDialog::Accepted) << 0;
    // The choice made before cancelling still stands afterwards: direction 1.
    QTest::newRow("cancel") << QStringList{"QRB_RightToLeft", "QB_skip"} << int(QDialog::Rejected) << 1;
    QTest::newRow("close box") << QStringList{"QB_CloseDlg"} << int(QDialog::Rejected) << 0;
}

void TestLinkDialogs::answer()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, result);
    QFETCH(int, direction);
    Msg_LinkCH_Dlg dlg(nullptr);
    auto *left = dlg.findChild<QPushButton *>("QRB_LeftToRight");
    auto *right = dlg.findChild<QPushButton *>("QRB_RightToLeft");
    // The dialog starts on the left-to-right choice with direction 0.
    QVERIFY(left->isChecked());
    QVERIFY(!right->isChecked());
    QCOMPARE(dlg.direction(), 0);

    QCOMPARE(run(dlg, clicks), result);
    QCOMPARE(dlg.direction(), direction);
    // Exactly one of the pair is checked: the chosen one.
    QCOMPARE(left->isChecked(), direction == 0);
    QCOMPARE(right->isChecked(), direction == 1);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("联调"));
    QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dlg.findChild<QLabel *>("QLabel_Msg_LR_Link")->text(),
             QStringLiteral("联调前需要同步左右通道的数据，请选择同步方式："));
}

void TestLinkDialogs::dragBand_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("drags");
    // The drag band ends between rows 29 and 30, and x 30 is clear of the buttons.
    QTest::newRow("y 29") << 29 << true;
    QTest::newRow("y 30") << 30 << false;
}

void TestLinkDialogs::dragBand()
{
    QFETCH(int, y);
    QFETCH(bool, drags);
    Msg_LinkCH_Dlg dlg(nullptr);
    QCOMPARE(dlg.size(), QSize(363, 215));
    dlg.move(100, 100);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QPoint start = dlg.pos();
    QWindow *win = dlg.windowHandle();
    // x 30: clear of every button of the form.
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, QPoint(30, y));
    // The cursor moves by (40, 20) from the press.
    QTest::mouseMove(win, QPoint(70, y + 20));
    // Released where the cursor now is over the (perhaps moved) window.
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier,
                        drags ? QPoint(30, y) : QPoint(70, y + 20));
    deliverPosted();            // the window system's report of the move
    QCOMPARE(dlg.pos(), drags ? start + QPoint(40, 20) : start);
}

void TestLinkDialogs::menuRow()
{
    QWidget host;
    host.resize(200, 100);
    // The title is given with markup. The label is checked below to show it as plain text, and the
    // signals carry it unchanged.
    auto *row = new RPQMenuItem(&host, QStringLiteral("<b>bass.ezqf</b>"));
    row->setGeometry(0, 0, 200, 40);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(row->minimumHeight(), 30);
    auto *title = row->findChild<QLabel *>("RQP_MenuTitle");
    QVERIFY(title->wordWrap());
    QCOMPARE(title->textFormat(), Qt::PlainText);
    auto *del = row->findChild<QPushButton *>("RQP_MenuDelBtn");
    QCOMPARE(del->size(), QSize(20, 20));
    // The 20x20 delete button sits 5 px down in a row at least 30 high, which centres it.
    QCOMPARE(del->pos(), QPoint(0, 5));

    QSignalSpy clicked(row, &RPQMenuItem::clicked);
    QSignalSpy deleted(row, &RPQMenuItem::delItem);
    // A right click must not emit clicked. Only a left click on the row does.
    QTest::mouseClick(row, Qt::RightButton, Qt::NoModifier, QPoint(120, 20));
    QCOMPARE(clicked.count(), 0);
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(120, 20));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().toString(), QStringLiteral("<b>bass.ezqf</b>"));
    // A click on the delete button emits delItem alone. clicked stays at 1.
    QTest::mouseClick(del, Qt::LeftButton);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.first().first().toString(), QStringLiteral("<b>bass.ezqf</b>"));
    QCOMPARE(clicked.count(), 1);

    // Highlighted under the mouse only.
    const QColor hover(QStringLiteral("#4fa5ff"));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(row, &enter);
    QVERIFY(row->isHovered());
    // The pixel at (150, 30) is inside the row and clear of the delete button.
    QCOMPARE(row->grab().toImage().pixelColor(150, 30), hover);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    QVERIFY(!row->isHovered());
    QVERIFY(row->grab().toImage().pixelColor(150, 30) != hover);
}

void TestLinkDialogs::questionKeepsItsMargin_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("chinese") << false;
    QTest::newRow("english") << true;
}

void TestLinkDialogs::questionKeepsItsMargin()
{
    QFETCH(bool, english);
    QTranslator translation;
    // The translator is installed only around the construction, so the texts set then come out in
    // English.
    if (english) {
        QVERIFY(translation.load(QStringLiteral(":/Language/QT_English.qm")));
        QCoreApplication::installTranslator(&translation);
    }
    Msg_LinkCH_Dlg dlg;
    QCoreApplication::removeTranslator(&translation);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto *label = dlg.findChild<QLabel *>(QStringLiteral("QLabel_Msg_LR_Link"));
    QVERIFY(label && label->wordWrap());
    // English text starts with "Need". The Chinese row must not start that way.
    QVERIFY(english == label->text().startsWith(QLatin1String("Need")));
    // Where the label draws its wrapped text, in the dialog: as far from
    // the dialog's right edge as the text starts from its left one.
    const QRect text = label->fontMetrics().boundingRect(
        label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap, label->text());
    const QRect inDialog = text.translated(label->mapTo(&dlg, QPoint(0, 0)));
    // right() is inclusive, hence the 1. In a dialog 363 wide with text ending at 340, the right
    // margin is 363 - 1 - 340 = 22, and it must be at least the left margin.
    QVERIFY2(dlg.width() - 1 - inDialog.right() >= inDialog.left(),
             qPrintable(QStringLiteral("text %1..%2 in a dialog %3 wide")
                            .arg(inDialog.left())
                            .arg(inDialog.right())
                            .arg(dlg.width())));
    QVERIFY(dlg.rect().contains(inDialog));
}

VX_TEST_MAIN(TestLinkDialogs, programStart())
#include "tst_linkdialogs.moc"
