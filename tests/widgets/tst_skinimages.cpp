// The shared skin images: one decoded copy per resource image, a missing
// image stays missing, and an image on disk is read again on every call.
#include <QtTest>

#include "SkinImages.h"

#include <QImage>
#include <QTemporaryDir>

class TestSkinImages : public QObject
{
    Q_OBJECT

private slots:
    void resourceImagesShared();
    void diskImagesReadAgain();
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

QTEST_MAIN(TestSkinImages)
#include "tst_skinimages.moc"
