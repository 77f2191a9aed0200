// An image decoded on a worker: the pixmap handed out is the one a direct
// load gives, a path it was not started for is read at once, and it is
// handed out once.
#include <QtTest>

#include "ImagePrefetch.h"
#include "tst_main.h"

namespace {

const char *const kOpaque = ":/Theme/Default/Face/EN_Main";
const char *const kOther = ":/Theme/Default/Face/CH_Main";

QImage direct(const QString &path)
{
    return QPixmap(path).toImage();
}

} // namespace

class TestImagePrefetch : public QObject
{
    Q_OBJECT

private slots:
    void takeGivesTheDirectLoad_data();
    void takeGivesTheDirectLoad();
    void otherPathAndSecondTake();
};

void TestImagePrefetch::takeGivesTheDirectLoad_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("opaque window background") << QString(kOpaque);
    QTest::newRow("image with alpha") << QStringLiteral(":/Theme/Default/Output/Out_Gain_Thumb.png");
    QTest::newRow("missing image") << QStringLiteral(":/Theme/Default/Face/NoSuchImage");
}

void TestImagePrefetch::takeGivesTheDirectLoad()
{
    QFETCH(QString, path);
    ImagePrefetch prefetch;
    prefetch.start(path);
    const QImage taken = prefetch.take(path).toImage();
    QCOMPARE(taken.isNull(), direct(path).isNull());
    QCOMPARE(taken.format(), direct(path).format());
    QCOMPARE(taken, direct(path));
}

void TestImagePrefetch::otherPathAndSecondTake()
{
    QVERIFY(!direct(kOpaque).isNull());
    QVERIFY(direct(kOther) != direct(kOpaque));
    ImagePrefetch prefetch;
    prefetch.start(kOpaque);
    // Another path is read at once and leaves the started one waiting.
    QCOMPARE(prefetch.take(kOther).toImage(), direct(kOther));
    QCOMPARE(prefetch.take(kOpaque).toImage(), direct(kOpaque));
    // Taken once: the next take reads again, with the same result.
    QCOMPARE(prefetch.take(kOpaque).toImage(), direct(kOpaque));

    // Started again and never taken: its end waits for the worker.
    auto *unused = new ImagePrefetch;
    unused->start(kOpaque);
    delete unused;
}

VX_TEST_MAIN(TestImagePrefetch, testmain::widgets())
#include "tst_imageprefetch.moc"
