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
    void listTakesSheetFont_data();
    void listTakesSheetFont();
    void sizeHintFollowsStyle_data();
    void sizeHintFollowsStyle();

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
// has the fonts of a list that was built before the change, the box's, and
// the text field sits where the style puts it.
void TestComBox::fontChangeBuildsNoList()
{
    QFont big = QApplication::font();
    big.setPixelSize(31);
    ComBoxBtn plain; // its list is built before the font changes
    plain.addItems({QStringLiteral("a"), QStringLiteral("b")});
    setImages(plain);
    plain.view();
    plain.setFont(big);
    showActive(plain);
    clickFace(plain);
    QTRY_VERIFY(plain.view()->isVisible());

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
    QCOMPARE(box.view()->font().pixelSize(), 31);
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

namespace {
// Where a style sheet goes: the box's own (after the images' sheet) or its parent's.
void applySheet(QWidget &parent, ComBoxBtn &box, bool onParent, const QString &sheet,
                const QString &imagesSheet)
{
    if (onParent)
        parent.setStyleSheet(sheet);
    else
        box.setStyleSheet(imagesSheet + sheet);
}

QString fontSheet(int pixels, const QString &extra = QString())
{
    return QStringLiteral("QComboBox { font-family: 'DejaVu Serif'; font-size: %1px; }").arg(pixels)
        + extra;
}
} // namespace

void TestComBox::listTakesSheetFont_data()
{
    QTest::addColumn<bool>("onParent");
    QTest::addColumn<bool>("afterShow");   // the sheet comes once the box is polished
    QTest::addColumn<bool>("hintFirst");   // a size hint was taken before the sheet
    QTest::addColumn<QString>("listRule"); // a rule of the list's own
    QTest::addColumn<int>("listPixels");   // 0: the box's size
    QTest::newRow("box's sheet") << false << false << false << QString() << 0;
    QTest::newRow("box's sheet, once shown") << false << true << false << QString() << 0;
    QTest::newRow("parent's sheet") << true << false << false << QString() << 0;
    QTest::newRow("parent's sheet, once shown") << true << true << false << QString() << 0;
    QTest::newRow("parent's sheet, size hint first") << true << false << true << QString() << 0;
    QTest::newRow("the list's own rule wins")
        << true << false << false << QStringLiteral("QComboBox QAbstractItemView { font-size: 14px; }")
        << 14;
}

// A font that a style sheet gives the box or its parent before the list was
// ever built reaches the list's view when it opens, and so does a later one;
// a rule of the style sheet for the list itself still decides what it names.
void TestComBox::listTakesSheetFont()
{
    QFETCH(bool, onParent);
    QFETCH(bool, afterShow);
    QFETCH(bool, hintFirst);
    QFETCH(QString, listRule);
    QFETCH(int, listPixels);
    QWidget parent;
    parent.resize(240, 120);
    auto *box = new ComBoxBtn(&parent);
    box->addItems({QStringLiteral("a"), QStringLiteral("b")});
    setImages(*box);
    const QString imagesSheet = box->styleSheet();
    if (hintFirst)
        box->sizeHint();
    if (afterShow)
        showActive(parent);
    applySheet(parent, *box, onParent, fontSheet(27, listRule), imagesSheet);
    if (!afterShow)
        showActive(parent);
    if (!hintFirst)
        QVERIFY(!box->findChild<QAbstractItemView *>()); // the list is still built late
    QCOMPARE(box->font().pixelSize(), 27);

    for (int pixels : {27, 31}) {
        if (pixels != 27)
            applySheet(parent, *box, onParent, fontSheet(pixels, listRule), imagesSheet);
        clickFace(*box);
        QTRY_VERIFY(box->view()->isVisible());
        const QFont shown = box->view()->font();
        QCOMPARE(shown.family(), box->font().family());
        QCOMPARE(shown.pixelSize(), listPixels ? listPixels : pixels);
        box->hidePopup();
        QTRY_VERIFY(!box->view()->isVisible());
    }
}

void TestComBox::sizeHintFollowsStyle_data()
{
    QTest::addColumn<bool>("onParent");
    QTest::addColumn<bool>("shown");
    QTest::newRow("box's sheet") << false << false;
    QTest::newRow("box's sheet, shown") << false << true;
    QTest::newRow("parent's sheet") << true << false;
    QTest::newRow("parent's sheet, shown") << true << true;
}

// A size hint taken before a style change is given anew after it, as a box
// that had the style from the start gives it.
void TestComBox::sizeHintFollowsStyle()
{
    QFETCH(bool, onParent);
    QFETCH(bool, shown);
    const QString sheet = QStringLiteral("QComboBox { padding: 9px 30px; }");
    const QStringList items{QStringLiteral("a long entry"), QStringLiteral("b")};

    QWidget styledParent;
    auto *styled = new ComBoxBtn(&styledParent);
    styled->addItems(items);
    applySheet(styledParent, *styled, onParent, sheet, QString());
    styled->ensurePolished();

    QWidget parent;
    auto *box = new ComBoxBtn(&parent);
    box->addItems(items);
    if (shown)
        showActive(parent);
    const QSize before = box->sizeHint();
    const QSize minimumBefore = box->minimumSizeHint();
    applySheet(parent, *box, onParent, sheet, QString());
    box->ensurePolished();
    QVERIFY(styled->sizeHint() != before); // the style changes the hint
    QCOMPARE(box->sizeHint(), styled->sizeHint());
    QVERIFY(styled->minimumSizeHint() != minimumBefore);
    QCOMPARE(box->minimumSizeHint(), styled->minimumSizeHint());
}

VX_TEST_MAIN(TestComBox, testmain::widgets())
#include "tst_combox.moc"
