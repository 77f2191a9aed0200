// Pop-up combo box: the list opens on a click with two or more items, an
// item is chosen with the mouse, and the face image follows the hover.

#include "ComBoxBtn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QtTest>

#include "tst_main.h"

namespace {
const QColor kNormal(200, 0, 0);
const QColor kHover(0, 0, 200);
}

class TestComBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void clickOpensListOnlyWithTwoItems_data();
    void clickOpensListOnlyWithTwoItems();
    void chooseItemWithMouse();
    void doubleClickDoesNothing();
    void faceFollowsHover();
    void withoutImagesPaintsPlain();
    void delegateCentresItems();
    void imagesBuildNoList();
    void fontChangeBuildsNoList();
    void sizeHintFollowsFont();

private:
    QString image(const QString &name, QColor colour)
    {
        QImage img(76, 22, QImage::Format_ARGB32);
        img.fill(colour);
        const QString path = m_dir.filePath(name + QStringLiteral(".png"));
        img.save(path);
        return path;
    }
    void setImages(ComBoxBtn &box)
    {
        box.setImages(image(QStringLiteral("n"), kNormal), image(QStringLiteral("h"), kHover));
    }
    void showActive(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    void clickFace(ComBoxBtn &box)
    {
        QWindow *win = box.window()->windowHandle();
        const QPoint p = box.popupLineEdit()->mapTo(box.window(), box.popupLineEdit()->rect().center());
        QTest::mouseClick(win, Qt::LeftButton, {}, p);
    }
    QTemporaryDir m_dir;
};

void TestComBox::clickOpensListOnlyWithTwoItems_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("opens");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("one") << 1 << false;
    QTest::newRow("two") << 2 << true;
    QTest::newRow("five") << 5 << true;
}

void TestComBox::clickOpensListOnlyWithTwoItems()
{
    QFETCH(int, items);
    QFETCH(bool, opens);
    QWidget w;
    ComBoxBtn box(&w);
    setImages(box);
    for (int i = 0; i < items; ++i)
        box.addItem(QStringLiteral("Item %1").arg(i));
    w.resize(200, 100);
    showActive(w);

    clickFace(box);
    QTRY_COMPARE(box.view()->isVisible(), opens);
    box.hidePopup();
}

void TestComBox::chooseItemWithMouse()
{
    QWidget w;
    ComBoxBtn box(&w);
    setImages(box);
    box.addItems({QStringLiteral("Hi.Level"), QStringLiteral("Bluetooth"), QStringLiteral("Player")});
    QCOMPARE(box.maxVisibleItems(), 20);
    QVERIFY(box.isEditable());
    QVERIFY(box.lineEdit()->isReadOnly());
    QCOMPARE(box.lineEdit()->text(), QStringLiteral("Hi.Level"));
    w.resize(200, 150);
    showActive(w);
    QSignalSpy changed(&box, QOverload<int>::of(&QComboBox::currentIndexChanged));

    clickFace(box);
    QTRY_VERIFY(box.view()->isVisible());
    // the list shows its entries centred
    QVERIFY(qobject_cast<ComboBoxDelegate *>(box.itemDelegate()));
    // the pop-up ignores a release that follows its opening too closely
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QAbstractItemView *view = box.view();
    const QRect r = view->visualRect(box.model()->index(2, 0));
    QTest::mouseMove(view->viewport(), r.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(box.currentIndex(), 2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(box.lineEdit()->text(), QStringLiteral("Player"));
}

void TestComBox::doubleClickDoesNothing()
{
    QWidget w;
    ComBoxBtn box(&w);
    setImages(box);
    box.addItems({QStringLiteral("a b"), QStringLiteral("c")});
    w.resize(200, 100);
    showActive(w);
    QTest::mouseDClick(box.popupLineEdit(), Qt::LeftButton, {}, box.popupLineEdit()->rect().center());
    QVERIFY(box.popupLineEdit()->selectedText().isEmpty());
    box.hidePopup();
}

void TestComBox::faceFollowsHover()
{
    QWidget w;
    ComBoxBtn box(&w);
    setImages(box);
    QCOMPARE(box.size(), QSize(76, 22));
    QCOMPARE(box.styleSheet(),
             QStringLiteral("QComboBox{background:transparent;padding:0;text-align:center;}"));
    box.addItem(QStringLiteral("X"));
    QCOMPARE(QColor(box.grab().toImage().pixel(1, 1)), kNormal);

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&box, &enter);
    QVERIFY(box.isHovered());
    QCOMPARE(QColor(box.grab().toImage().pixel(1, 1)), kHover);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&box, &leave);
    QVERIFY(!box.isHovered());
    QCOMPARE(QColor(box.grab().toImage().pixel(1, 1)), kNormal);

    // a disabled box keeps its normal face
    box.setEnabled(false);
    QApplication::sendEvent(&box, &enter);
    QVERIFY(!box.isHovered());
    QCOMPARE(QColor(box.grab().toImage().pixel(1, 1)), kNormal);
}

void TestComBox::withoutImagesPaintsPlain()
{
    ComBoxBtn box;
    box.addItems({QStringLiteral("a"), QStringLiteral("b")});
    box.resize(90, 24);
    const QImage img = box.grab().toImage();
    QCOMPARE(img.size(), QSize(90, 24));
    QVERIFY(QColor(img.pixel(1, 1)) != kNormal);
    QCOMPARE(box.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void TestComBox::delegateCentresItems()
{
    // The delegate draws the item text in the middle of its rectangle.
    ComboBoxDelegate delegate;
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("III")));
    QImage img(200, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = img.rect();
    option.palette.setColor(QPalette::Text, Qt::black);
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    {
        QPainter p(&img);
        delegate.paint(&p, option, model.index(0, 0));
    }
    int left = img.width(), right = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    QVERIFY(right > left);
    QVERIFY2(qAbs((left + right) / 2 - 100) < 10, qPrintable(QString("%1..%2").arg(left).arg(right)));
}

namespace {
struct OptionProbe : ComBoxBtn {
    using ComBoxBtn::initStyleOption;
};
} // namespace

// Setting the images restyles the box without building its pop-up, and the
// text field still takes the edit field of the new style; the list is built
// when it first opens.
void TestComBox::imagesBuildNoList()
{
    OptionProbe box;
    box.addItems({QStringLiteral("a"), QStringLiteral("b")});
    showActive(box);
    const QRect before = box.popupLineEdit()->geometry();
    setImages(box);
    QVERIFY(!box.findChild<QAbstractItemView *>());
    QStyleOptionComboBox option;
    box.initStyleOption(&option);
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, &box);
    QVERIFY(field != before);       // the style sheet moved the field
    QCOMPARE(box.popupLineEdit()->geometry(), field);
    clickFace(box);
    QTRY_VERIFY(box.view()->isVisible());
}

// A font change before the list was ever built (a style sheet's font, given
// as the box is polished) builds no list either; the list, once it opens,
// has the fonts of a list that was built before the change, and the text
// field sits where the style puts it.
void TestComBox::fontChangeBuildsNoList()
{
    QFont big = QApplication::font();
    big.setPixelSize(31);
    ComBoxBtn plain; // its list is built before the font changes
    setImages(plain);
    plain.view();
    plain.setFont(big);

    OptionProbe box;
    box.addItems({QStringLiteral("a"), QStringLiteral("b")});
    setImages(box);
    showActive(box);
    box.setFont(big);
    QVERIFY(!box.findChild<QAbstractItemView *>());
    QStyleOptionComboBox option;
    box.initStyleOption(&option);
    QCOMPARE(box.popupLineEdit()->geometry(),
             box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                         &box));
    clickFace(box);
    QTRY_VERIFY(box.view()->isVisible());
    QCOMPARE(box.view()->parentWidget()->font().toString(),
             plain.view()->parentWidget()->font().toString());
    QCOMPARE(box.view()->font().toString(), plain.view()->font().toString());
    QCOMPARE(box.view()->parentWidget()->font().pixelSize(), 31);
}

// A size hint given before a font change is given anew after it.
void TestComBox::sizeHintFollowsFont()
{
    ComBoxBtn box;
    box.addItems({QStringLiteral("a long entry"), QStringLiteral("b")});
    const QSize before = box.sizeHint();
    QFont big = box.font();
    big.setPixelSize(box.fontMetrics().height() * 3);
    box.setFont(big);
    QVERIFY(box.sizeHint().width() > before.width());
}

VX_TEST_MAIN(TestComBox, testmain::widgets())
#include "tst_combox.moc"
