#include "platform/picture.h"
#include "platform/picture_data.h"

#include <QTest>

#include <atomic>

using namespace tavro;

namespace {

QImage filled(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// A file-like picture whose decoder records what it was asked for.
struct CountingSource
{
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<QSize> lastSize = std::make_shared<QSize>();
    bool fails = false;

    Picture::Redecoder decoder(QSize naturalSize) const
    {
        return [calls = calls, lastSize = lastSize, fails = fails, naturalSize](QSize size) {
            ++*calls;
            *lastSize = size;
            if (fails)
                return QImage();
            return filled(size.isValid() ? size : naturalSize, Qt::green);
        };
    }
};

} // namespace

class PictureValueTest : public QObject
{
    Q_OBJECT

private slots:
    void coveringSize_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("display");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("height sets the scale, width rounds up")
            << QSize(400, 300) << QSize(100, 100) << QSize(134, 100);
        QTest::newRow("width sets the scale")
            << QSize(400, 300) << QSize(200, 50) << QSize(200, 150);
        QTest::newRow("portrait") << QSize(300, 400) << QSize(100, 100) << QSize(100, 134);
        QTest::newRow("exact aspect") << QSize(400, 300) << QSize(200, 150) << QSize(200, 150);
        QTest::newRow("larger than natural")
            << QSize(400, 300) << QSize(800, 600) << QSize(400, 300);
        QTest::newRow("one side beyond natural")
            << QSize(400, 300) << QSize(500, 10) << QSize(400, 300);
        QTest::newRow("invalid size") << QSize(400, 300) << QSize() << QSize(400, 300);
        QTest::newRow("zero size") << QSize(400, 300) << QSize(0, 0) << QSize(400, 300);
        QTest::newRow("width only") << QSize(400, 300) << QSize(100, -1) << QSize(100, 75);
        QTest::newRow("height only") << QSize(400, 300) << QSize(0, 60) << QSize(80, 60);
        QTest::newRow("thin strip") << QSize(1000, 3) << QSize(10, 1) << QSize(334, 1);
        QTest::newRow("very wide") << QSize(3000, 2) << QSize(1, 1) << QSize(1500, 1);
    }

    void coveringSize()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, display);
        QFETCH(QSize, expected);
        const QSize covering = tavro::coveringSize(natural, display);
        QCOMPARE(covering, expected);
        QVERIFY(covering.width() >= qMin(display.width(), natural.width()));
        QVERIFY(covering.height() >= qMin(display.height(), natural.height()));
    }

    void compactImage_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QImage::Format>("expected");
        QImage oneTranslucent = filled(QSize(8, 8), Qt::red, QImage::Format_ARGB32);
        oneTranslucent.setPixel(7, 7, qRgba(0, 0, 0, 0));
        QTest::newRow("rgb32") << filled(QSize(8, 8), Qt::red) << QImage::Format_RGB888;
        QTest::newRow("argb32 all opaque")
            << filled(QSize(8, 8), Qt::red, QImage::Format_ARGB32) << QImage::Format_RGB888;
        QTest::newRow("argb32 one transparent pixel")
            << oneTranslucent << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("grayscale")
            << filled(QSize(8, 8), Qt::gray, QImage::Format_Grayscale8) << QImage::Format_RGB888;
        QTest::newRow("indexed")
            << filled(QSize(8, 8), Qt::red).convertToFormat(QImage::Format_Indexed8)
            << QImage::Format_RGB888;
    }

    void compactImage()
    {
        QFETCH(QImage, image);
        QFETCH(QImage::Format, expected);
        const QImage compact = tavro::compactImage(image);
        QCOMPARE(compact.format(), expected);
        QCOMPARE(compact.size(), image.size());
        QCOMPARE(compact.pixel(7, 7), image.pixel(7, 7));
        QCOMPARE(compact.pixel(0, 0), image.pixel(0, 0));
    }

    void fromImageKeepsImageAndSource()
    {
        const QImage image = filled(QSize(40, 30), Qt::blue);
        const Picture picture = Picture::fromImage(image, QStringLiteral("clipboard"));
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.naturalSize(), QSize(40, 30));
        QCOMPARE(picture.source(), QStringLiteral("clipboard"));
        QCOMPARE(picture.aspectRatio(), 0.75);
        QCOMPARE(picture.fullImage().size(), QSize(40, 30));
        QCOMPARE(picture.displayImage(QSize(400, 400)).size(), QSize(40, 30));
        QCOMPARE(picture.displayImage().format(), QImage::Format_RGB888);
        QCOMPARE(picture.fullImage().pixel(5, 5), qRgb(0, 0, 255));

        const Picture copy = picture;
        QVERIFY(copy == picture);
        QVERIFY(!(Picture::fromImage(image, QStringLiteral("clipboard")) == picture));
    }

    void emptyPictures()
    {
        const Picture empty;
        QVERIFY(empty.isNull());
        QCOMPARE(empty.naturalSize(), QSize());
        QCOMPARE(empty.aspectRatio(), 0.0);
        QVERIFY(empty.displayImage().isNull());
        QVERIFY(empty.fullImage().isNull());
        QVERIFY(Picture::fromImage(QImage(), QStringLiteral("album")).isNull());
        QVERIFY(Picture::fromDecoded(QImage(), QSize(10, 10), QStringLiteral("x"), {}).isNull());
    }

    void displayImageDecodesAgainOnlyWhenTooSmall()
    {
        CountingSource source;
        const Picture picture =
            Picture::fromDecoded(filled(QSize(100, 75), Qt::red), QSize(400, 300),
                                 QStringLiteral("/photos/a.jpg"), source.decoder(QSize(400, 300)));

        QCOMPARE(picture.displayImage().size(), QSize(100, 75));
        QCOMPARE(picture.displayImage(QSize(80, 60)).size(), QSize(100, 75));
        QCOMPARE(*source.calls, 0);

        const Picture copy = picture; // shares the larger image once decoded
        QCOMPARE(picture.displayImage(QSize(200, 200)).size(), QSize(267, 200));
        QCOMPARE(*source.lastSize, QSize(267, 200));
        QCOMPARE(copy.displayImage(QSize(200, 150)).size(), QSize(267, 200));
        QCOMPARE(copy.displayImage().format(), QImage::Format_RGB888);
        QCOMPARE(*source.calls, 1);
    }

    void fullImageIsDecodedEachTimeAndNotKept()
    {
        CountingSource source;
        const Picture picture =
            Picture::fromDecoded(filled(QSize(100, 75), Qt::red), QSize(400, 300),
                                 QStringLiteral("/photos/a.jpg"), source.decoder(QSize(400, 300)));
        QCOMPARE(picture.fullImage().size(), QSize(400, 300));
        QCOMPARE(picture.fullImage().size(), QSize(400, 300));
        QCOMPARE(*source.calls, 2);
        QCOMPARE(picture.displayImage().size(), QSize(100, 75));
    }

    void unreadableSourceFallsBackToDisplayImage()
    {
        CountingSource source;
        source.fails = true;
        const Picture picture =
            Picture::fromDecoded(filled(QSize(100, 75), Qt::red), QSize(400, 300),
                                 QStringLiteral("/gone.jpg"), source.decoder(QSize(400, 300)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot decode"));
        QCOMPARE(picture.fullImage().size(), QSize(100, 75));
        QCOMPARE(picture.displayImage(QSize(400, 300)).size(), QSize(100, 75));
    }
};

QTEST_GUILESS_MAIN(PictureValueTest)
#include "picture_value_test.moc"
