// The image push button: which image and text colour each state draws, the
// size it takes from its images, its text rectangle, its signals, and that it
// only repaints a selection that changed.

#include <QtTest>

#include <QDir>
#include <QPixmapCache>
#include <QTemporaryDir>

#include "UiGlobals.h"
#include "myPushButton.h"
#include "tst_waits.h"
#include "tst_main.h"

namespace {

const QColor kNormal(200, 0, 0), kHover(0, 200, 0), kSel(0, 0, 200), kSelHover(200, 200, 0),
        kDisabled(90, 90, 90), kDisabledSel(200, 0, 200);
// Every state image is saved at this size, so an unscaled button grabs as 40 x 20, and pixels (2,
// 2) and (37, 17) lie inside it near opposite corners.
const QSize kImageSize(40, 20);

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // Public so a check can reset it to zero and count again from there.
    int paints = 0;
    // Returns false so the paint event still reaches the widget; the filter only counts and never
    // swallows it.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Moves the mouse into the window away from the button first, so that the
// move onto the button is an entry.
void hoverAt(QWidget *window, const QPoint &pos)
{
    // Two different positions in the bottom-right corner, both outside the button, put the pointer
    // in the window and moving there before it moves onto pos.
    QTest::mouseMove(window->windowHandle(), QPoint(window->width() - 9, window->height() - 9));
    QTest::mouseMove(window->windowHandle(), QPoint(window->width() - 10, window->height() - 10));
    QTest::mouseMove(window->windowHandle(), pos);
}

// Counts only exact matches, so anti-aliased text edges in blended colours are not counted. This
// lets a check say both "every pixel is the image" and "no pixel is in that text colour".
int countColour(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++n;
    return n;
}

} // namespace

class tst_PushButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void stateImages_data();
    void stateImages();
    void stateImagesReplaced();
    void hoverFollowsTheMouse();
    void disabledButtons_data();
    void disabledButtons();
    void textColoursByState_data();
    void textColoursByState();
    void textFromTheButtonOnFirstPaint();
    void noImagePaintsTheWindowColour();
    void sizeFromTheNormalImage();
    void textRect_data();
    void textRect();
    void selectedRepaintsOnlyOnChange();
    void mouseSignals();
    void pixmapCacheLimit();
    void skinImagesLoadByBaseName();

private:
    // Names are joined onto the temporary directory without an extension, the way makeButton
    // passes them to setImages.
    QString path(const char *name) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(name); }
    // By default all six state images are given; the two flags drop the selected-hover image or
    // the disabled-selected image.
    myPushButton *makeButton(QWidget *parent, bool withSelHover = true, bool withDisabledSel = true);
    // Holds the generated images for the whole test object; QTemporaryDir removes the directory
    // when it is destroyed.
    QTemporaryDir m_dir;
};

void tst_PushButton::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Each base name gets a solid image in its own colour, so one sampled pixel shows which state
    // image was drawn.
    const QList<QPair<const char *, QColor>> images = {
        {"B_Normal", kNormal}, {"B_Focus", kHover}, {"B_Sel", kSel}, {"B_SelFocus", kSelHover},
        {"B_Dis", kDisabled},  {"B_DisSel", kDisabledSel}};
    for (const auto &im : images) {
        QPixmap pm(kImageSize);
        pm.fill(im.second);
        QVERIFY(pm.save(path(im.first) + QStringLiteral(".png")));
    }
    // Twice the size of the others: sizeFromTheNormalImage gives it as the hover image to show
    // that it does not set the button's size.
    QPixmap big(80, 40);
    big.fill(kNormal);
    QVERIFY(big.save(path("Big_Normal.png")));
}

void tst_PushButton::init()
{
    // sizeFromTheNormalImage sets the global scale to 1.5; resetting it before every test keeps
    // later buttons at their image size.
    g_UiScale = 1.0f;
}

myPushButton *tst_PushButton::makeButton(QWidget *parent, bool withSelHover, bool withDisabledSel)
{
    // The arguments, in order, are the normal, hover, selected, selected-hover, disabled and
    // disabled-selected images, as stateImages and disabledButtons confirm. An empty
    // selected-hover name and a file that does not exist for disabled-selected set up the two
    // fallbacks.
    auto *b = new myPushButton(parent);
    // Base names without extension, as the skin names them.
    b->setImages(path("B_Normal"), path("B_Focus"), path("B_Sel"),
                 withSelHover ? path("B_SelFocus") : QString(), path("B_Dis"),
                 withDisabledSel ? path("B_DisSel") : path("NoSuchImage"));
    return b;
}

void tst_PushButton::stateImages_data()
{
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("withSelHover");
    QTest::addColumn<QColor>("image");

    QTest::newRow("normal") << false << false << true << kNormal;
    QTest::newRow("hover") << true << false << true << kHover;
    QTest::newRow("selected") << false << true << true << kSel;
    QTest::newRow("selected hover") << true << true << true << kSelHover;
    // With no selected-hover image, a selected button under the pointer falls back to the selected
    // image.
    QTest::newRow("selected hover, no own image") << true << true << false << kSel;
}

void tst_PushButton::stateImages()
{
    QFETCH(bool, hover);
    QFETCH(bool, selected);
    QFETCH(bool, withSelHover);
    QFETCH(QColor, image);

    QWidget window;
    window.resize(100, 60);
    // At (10, 10), the window point (30, 20) used for hovering lands at button point (20, 10),
    // inside its 40 x 20 area.
    myPushButton *b = makeButton(&window, withSelHover);
    b->move(10, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    b->setSelected(selected, true);
    if (hover) {
        hoverAt(&window, QPoint(30, 20));
        QTRY_VERIFY(b->isHovered());
    }
    // grab renders the button alone, so its size is the normal image's size.
    const QImage shot = b->grab().toImage();
    QCOMPARE(shot.size(), kImageSize);
    QCOMPARE(shot.pixelColor(2, 2), image);
    QCOMPARE(shot.pixelColor(37, 17), image);
}

void tst_PushButton::stateImagesReplaced()
{
    // State images are read when first drawn: new images replace both those
    // already drawn and those never drawn.
    myPushButton b;
    // Sets only the first three images and leaves the rest empty, so the selected image is the
    // only one that varies.
    auto setSelectedImage = [this, &b](const char *name) {
        b.setImages(path("B_Normal"), path("B_Focus"), path(name), QString(), QString(), QString());
    };
    setSelectedImage("B_Sel");
    b.setSelected(true, false);
    QCOMPARE(b.grab().toImage().pixelColor(2, 2), kSel);
    setSelectedImage("B_SelFocus");
    QCOMPARE(b.grab().toImage().pixelColor(2, 2), kSelHover);
    // B_Dis is set and then replaced by B_DisSel before any paint, so the image drawn is the last
    // one set.
    setSelectedImage("B_Dis");
    setSelectedImage("B_DisSel");
    QCOMPARE(b.grab().toImage().pixelColor(2, 2), kDisabledSel);
    // The normal image was set on every call but is drawn only now, and it is still the one given.
    b.setSelected(false, false);
    QCOMPARE(b.grab().toImage().pixelColor(2, 2), kNormal);
}

void tst_PushButton::hoverFollowsTheMouse()
{
    QWidget window;
    window.resize(100, 60);
    myPushButton *b = makeButton(&window);
    b->move(10, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy entered(b, &myPushButton::mouseEntered);
    QSignalSpy left(b, &myPushButton::mouseLeaved);

    hoverAt(&window, QPoint(30, 20));
    QTRY_VERIFY(b->isHovered());
    QCOMPARE(entered.count(), 1);
    // (90, 50) is inside the window but outside the button, which covers x 10 to 49 and y 10 to
    // 29.
    QTest::mouseMove(window.windowHandle(), QPoint(90, 50));
    QTRY_VERIFY(!b->isHovered());
    QCOMPARE(left.count(), 1);
    QCOMPARE(b->grab().toImage().pixelColor(2, 2), kNormal);

    // A disabled button announces the entry but takes no hover look, unless quiet.
    b->setEnabled(false);
    // Disabled: entering still emits mouseEntered (count 2), but isHovered stays false.
    QTest::mouseMove(window.windowHandle(), QPoint(30, 20));
    QTRY_COMPARE(entered.count(), 2);
    QVERIFY(!b->isHovered());
    QTest::mouseMove(window.windowHandle(), QPoint(90, 50));
    QTRY_COMPARE(left.count(), 2);
    b->setQuietWhenDisabled(true);
    QTest::mouseMove(window.windowHandle(), QPoint(30, 20));
    // Nothing is waited for here, so posted events are delivered first; a late emission would then
    // already be counted when entered is compared.
    deliverPosted();
    QCOMPARE(entered.count(), 2);
}

void tst_PushButton::disabledButtons_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("withDisabledSel");
    QTest::addColumn<QColor>("image");

    QTest::newRow("disabled") << false << true << kDisabled;
    QTest::newRow("disabled selected") << true << true << kDisabledSel;
    // withDisabledSel false passes a file that does not exist, so the selected disabled button
    // falls back to the plain disabled image.
    QTest::newRow("disabled selected, no own image") << true << false << kDisabled;
}

void tst_PushButton::disabledButtons()
{
    QFETCH(bool, selected);
    QFETCH(bool, withDisabledSel);
    QFETCH(QColor, image);

    QWidget window;
    myPushButton *b = makeButton(&window, true, withDisabledSel);
    b->setSelected(selected, true);
    b->setEnabled(false);
    const QImage plain = b->grab().toImage();
    QCOMPARE(plain.pixelColor(2, 2), image);
    // Every one of the 40 x 20 = 800 pixels is the state colour, so no border or text is drawn
    // over it.
    QCOMPARE(countColour(plain, image), kImageSize.width() * kImageSize.height());
    // No text on a disabled image.
    b->setTexts(QStringLiteral("MMM"), QStringLiteral("WWW"));
    b->setTextPixelSize(16);
    // A byte-equal image proves that text and pixel size set after disabling draw nothing.
    QCOMPARE(b->grab().toImage(), plain);
}

void tst_PushButton::textColoursByState_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("pen");

    // setTextColors below takes white first and cyan third; white is expected when normal and cyan
    // when selected.
    QTest::newRow("normal") << false << true << QColor("#ffffff");
    QTest::newRow("selected") << true << true << QColor("#00ffff");
    // Without disabled images a disabled button keeps the normal image and
    // writes in the disabled text colour.
    QTest::newRow("disabled without disabled image") << false << false << QColor("#434d57");
}

void tst_PushButton::textColoursByState()
{
    QFETCH(bool, selected);
    QFETCH(bool, enabled);
    QFETCH(QColor, pen);

    QWidget window;
    auto *b = new myPushButton(&window);
    // No disabled images are given, so a disabled button keeps the normal image.
    b->setImages(path("B_Normal"), path("B_Focus"), path("B_Sel"), QString(), QString(), QString());
    b->setTexts(QStringLiteral("MMMM"), QStringLiteral("WWWW"));
    b->setTextColors(QColor("#ffffff"), QColor("#ffff00"), QColor("#00ffff"));
    b->setTextPixelSize(18);
    b->setSelected(selected, true);
    b->setEnabled(enabled);
    const QImage shot = b->grab().toImage();
    // More than 5 exact pixels, because most glyph edges are anti-aliased and do not match
    // exactly.
    QVERIFY2(countColour(shot, pen) > 5, "text in the state's colour");
    // A corner pixel expected to be free of text shows which image lies under it.
    QCOMPARE(shot.pixelColor(1, 1), selected ? kSel : kNormal);
    for (const QColor &other : {QColor("#ffffff"), QColor("#ffff00"), QColor("#00ffff"), QColor("#434d57")})
        if (other != pen)
            QCOMPARE(countColour(shot, other), 0);
}

void tst_PushButton::textFromTheButtonOnFirstPaint()
{
    QWidget window;
    myPushButton *b = makeButton(&window);
    b->setText(QStringLiteral("Go"));
    // setText alone does not fill normalText; the first paint copies the button text into both the
    // normal and the selected text.
    QVERIFY(b->normalText().isEmpty());
    b->grab();
    QCOMPARE(b->normalText(), QStringLiteral("Go"));
    QCOMPARE(b->selectedText(), QStringLiteral("Go"));
    // Once the texts are filled, a later setText and paint leave them as they were.
    b->setText(QStringLiteral("Later"));
    b->grab();
    QCOMPARE(b->normalText(), QStringLiteral("Go"));

    // With one argument, setTexts also sets the selected text.
    b->setTexts(QStringLiteral("Link"));
    QCOMPARE(b->selectedText(), QStringLiteral("Link"));
    b->setTexts(QStringLiteral("Unlink"), QStringLiteral("Link"));
    QCOMPARE(b->normalText(), QStringLiteral("Unlink"));
    QCOMPARE(b->selectedText(), QStringLiteral("Link"));
}

void tst_PushButton::noImagePaintsTheWindowColour()
{
    QWidget window;
    auto *b = new myPushButton(&window);
    b->setImages(path("Missing_Normal"), path("Missing_Focus"), path("Missing_Sel"), QString(),
                 QString(), QString());
    // Images that cannot be loaded leave the size limits at 0 x 0.
    QCOMPARE(b->minimumSize(), QSize(0, 0));
    QCOMPARE(b->maximumSize(), QSize(0, 0));

    // Over the window colour of its palette (the transparent background of its
    // style sheet), and never a text.
    b->setFixedSize(40, 20);
    const QImage empty = b->grab().toImage();
    b->setTexts(QStringLiteral("MMMM"));
    b->setTextColors(QColor("#ffffff"), QColor("#ffff00"), QColor("#00ffff"));
    b->setTextPixelSize(16);
    const QImage shot = b->grab().toImage();
    // The text, colours and pixel size change no pixel, and nothing of the normal image colour
    // appears.
    QCOMPARE(shot, empty);
    QCOMPARE(countColour(shot, QColor("#ffffff")), 0);
    QCOMPARE(countColour(shot, kNormal), 0);
}

void tst_PushButton::sizeFromTheNormalImage()
{
    QWidget window;
    myPushButton *b = makeButton(&window);
    // Minimum and maximum both equal the normal image's size, so a layout cannot stretch the
    // button.
    QCOMPARE(b->minimumSize(), kImageSize);
    QCOMPARE(b->maximumSize(), kImageSize);

    // The other states are scaled to the normal image's size.
    auto *mixed = new myPushButton(&window);
    mixed->setImages(path("B_Normal"), path("Big_Normal"), QString(), QString(), QString(), QString());
    // The 80 x 40 hover image does not enlarge the button; it stays at the normal image's 40 x 20.
    QCOMPARE(mixed->size(), kImageSize);

    g_UiScale = 1.5f;
    auto *scaled = new myPushButton(&window);
    scaled->setImages(path("B_Normal"), path("B_Focus"), path("B_Sel"), QString(), QString(), QString());
    // 40 x 20 times 1.5 gives 60 x 30; the centre pixel (30, 15) still shows the normal image
    // scaled to fill.
    QCOMPARE(scaled->size(), QSize(60, 30));
    QCOMPARE(scaled->grab().toImage().pixelColor(30, 15), kNormal);
}

void tst_PushButton::textRect_data()
{
    QTest::addColumn<int>("offsetX");
    QTest::addColumn<int>("offsetY");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("rect");

    // Both corners inclusive: (offsetX, 2 * offsetY) to (width, height or widget height).
    QTest::newRow("default") << 0 << 0 << 0 << QRect(QPoint(0, 0), QPoint(40, 20));
    // Offset -1 is doubled to -2 for the top; the other corner stays at the widget's (40, 20).
    QTest::newRow("offset -1") << 0 << -1 << 0 << QRect(QPoint(0, -2), QPoint(40, 20));
    // Offset Y 3 gives top 6, and a text height of 15 replaces the widget height 20 as the bottom.
    QTest::newRow("offsets and height") << 6 << 3 << 15 << QRect(QPoint(6, 6), QPoint(40, 15));
}

void tst_PushButton::textRect()
{
    QFETCH(int, offsetX);
    QFETCH(int, offsetY);
    QFETCH(int, height);
    QFETCH(QRect, rect);

    QWidget window;
    myPushButton *b = makeButton(&window);
    b->setTextOffsetX(offsetX);
    b->setTextOffsetY(offsetY);
    b->setTextHeight(height);
    // Paint once before textRect is read.
    b->grab();
    QCOMPARE(b->textRect(), rect);
    QCOMPARE(b->imagePos(), QPoint(0, 0));
}

void tst_PushButton::selectedRepaintsOnlyOnChange()
{
    QWidget window;
    window.resize(100, 60);
    myPushButton *b = makeButton(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Deliver the paints left over from showing before the counter is installed, so it counts only
    // what follows.
    QCoreApplication::processEvents();
    PaintCounter counter;
    b->installEventFilter(&counter);
    QSignalSpy entered(b, &myPushButton::mouseEntered);

    // setSelected with true as its second argument emits mouseEntered once and repaints the new
    // state.
    b->setSelected(true, true);
    QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(entered.count(), 1);
    QVERIFY(b->isSelected());

    counter.paints = 0;
    // The same state again: mouseEntered is still emitted, but no repaint should follow.
    b->setSelected(true, true);
    // A repaint of the window away from the button, asked for afterwards: a
    // repaint of the button would come with it.
    PaintCounter windowPaints;
    window.installEventFilter(&windowPaints);
    // A 4 x 4 area at the window's bottom-right corner, well away from the button at (0, 0). Once
    // that paint has arrived, a button repaint asked for earlier would have arrived too.
    window.update(QRect(window.width() - 4, window.height() - 4, 4, 4));
    QTRY_VERIFY(windowPaints.paints > 0);
    QCOMPARE(counter.paints, 0);
    QCOMPARE(entered.count(), 2); // emitted whether or not the state changed

    // False as the second argument: the state changes and repaints, but no mouseEntered is
    // emitted.
    b->setSelected(false, false);
    QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(entered.count(), 2);
    QVERIFY(!b->isSelected());
}

void tst_PushButton::mouseSignals()
{
    QWidget window;
    window.move(50, 40);
    window.resize(100, 60);
    myPushButton *b = makeButton(&window);
    b->move(10, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(b, &QPushButton::clicked);
    QSignalSpy right(b, &myPushButton::rightButtonClicked);
    QSignalSpy doubled(b, &myPushButton::doubleClicked);

    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(right.count(), 0);
    // clicked is emitted, but isSelected stays false.
    QVERIFY(!b->isSelected()); // a click does not toggle the selection

    QTest::mouseClick(b, Qt::RightButton, Qt::NoModifier, QPoint(7, 4));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(right.count(), 1);
    // rightButtonClicked carries the global position of the click: b's local (7, 4) mapped through
    // the moved window.
    QCOMPARE(right.at(0).at(0).toPoint(), b->mapToGlobal(QPoint(7, 4)));

    QTest::mouseDClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(doubled.count(), 1);
    // A right double-click does not emit doubleClicked.
    QTest::mouseDClick(b, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(doubled.count(), 1);
}

void tst_PushButton::pixmapCacheLimit()
{
    // A large limit is set first; constructing a button sets the process-wide QPixmapCache limit
    // to 1 KB, whatever it was.
    QPixmapCache::setCacheLimit(10240);
    myPushButton b;
    QCOMPARE(QPixmapCache::cacheLimit(), 1);
    QCOMPARE(b.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(b.isFlat());
    QCOMPARE(b.styleSheet(), QStringLiteral("QPushButton{background:transparent;}"));
}

void tst_PushButton::skinImagesLoadByBaseName()
{
    const QString base = QStringLiteral(":/Theme/Default/Button/LinkUSB_");
    // Skipped when the skin resources are not compiled in.
    if (!QFile::exists(base + QStringLiteral("Normal.png")))
        QSKIP("the skin's button images are not among the resources of this build");
    myPushButton b;
    b.setImages(base + "Normal", base + "Focus", base + "Sel", base + "SelFocus", QString(), QString());
    QVERIFY(!b.size().isEmpty());
    // Base names without an extension load the resource's .png image, and the button takes its
    // size.
    QCOMPARE(b.size(), QPixmap(base + "Normal").size());
}

VX_TEST_MAIN(tst_PushButton, testmain::widgets())
#include "tst_pushbutton.moc"
