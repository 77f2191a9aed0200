// The shared skin images: one decoded copy per resource image, a missing
// image stays missing, an image on disk is read again on every call, and
// images decoded by the prefetch worker are the ones a direct decode gives.
#include <QtTest>

#include "SkinImages.h"

#include <QImage>
#include <QTemporaryDir>

#include "tst_main.h"

class TestSkinImages : public QObject
{
    Q_OBJECT

private slots:
    void resourceImagesShared();
    void diskImagesReadAgain();
    void prefetchedImagesMatchDirectDecode();
};

void TestSkinImages::resourceImagesShared()
{
    const QString path = QStringLiteral(":/Theme/Default/Output/EQ2");
    const QPixmap first = skinImage(path);
    QVERIFY(!first.isNull());
    QCOMPARE(skinImage(path).cacheKey(), first.cacheKey());
    // Another image is another copy; a name without an image finds none,
    // also the second time.
    QVERIFY(skinImage(QStringLiteral(":/Theme/Default/Output/EQ")).cacheKey() != first.cacheKey());
    QVERIFY(skinImage(QStringLiteral(":/Theme/Default/Output/NoSuchImage")).isNull());
    QVERIFY(skinImage(QStringLiteral(":/Theme/Default/Output/NoSuchImage")).isNull());
    QVERIFY(skinImage(QString()).isNull());
}

void TestSkinImages::diskImagesReadAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("face.png"));
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path));
    QCOMPARE(skinImage(path).size(), QSize(4, 3));
    image = QImage(7, 5, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(path));
    QCOMPARE(skinImage(path).size(), QSize(7, 5));
}

void TestSkinImages::prefetchedImagesMatchDirectDecode()
{
    const QStringList paths{QStringLiteral(":/Theme/Default/Output/Out_Gain_Thumb"),  // alpha
                            QStringLiteral(":/Theme/Default/Face/EN_Main"),           // opaque
                            QStringLiteral(":/Theme/Default/Output/NoSuchImage"),
                            QStringLiteral(":/Theme/Default/Output/MUTENormal")};
    QList<QImage> direct;
    for (const QString &path : paths)
        direct << QPixmap(path + QStringLiteral(".png")).toImage();
    clearSkinImages();
    prefetchSkinImages(paths + paths);      // repeated names are queued once
    // Asked for in another order than the worker's: whatever the worker has
    // not started is decoded by the caller.
    for (int i = paths.size() - 1; i >= 0; --i) {
        const QImage image = skinImage(paths.at(i)).toImage();
        QCOMPARE(image.isNull(), direct.at(i).isNull());
        QCOMPARE(image, direct.at(i));
    }
    QCOMPARE(skinImageCounts().prefetchedWaiting, 0);
    // Every name was queued; decoded names are not queued again.
    QCOMPARE(skinImageCounts().unlisted, 0);
    prefetchSkinImages(paths);
    QCOMPARE(skinImageCounts().prefetchedWaiting, 0);
    QCOMPARE(skinImage(paths.first()).toImage(), direct.first());
    // A name never queued counts as unlisted.
    QVERIFY(!skinImage(QStringLiteral(":/Theme/Default/Output/EQ2")).isNull());
    QCOMPARE(skinImageCounts().unlisted, 1);
}

VX_TEST_MAIN(TestSkinImages, testmain::widgets())
#include "tst_skinimages.moc"
