// The album picture: the rows the capture painted over back colour, at its own size
// and at the smaller sizes a fitted showing asks for.

#include "app/program.h"
#include "output/album_picture.h"
#include "output/full_resolution.h"
#include "quiet_services.h"

#include <QTest>

using namespace tavro;

class AlbumPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void paintedRowsOverBackColour_data();
    void paintedRowsOverBackColour();
    void fullPixelsPastThePhotoLimitAreRefusedByTheLimit();
};

void AlbumPictureTest::paintedRowsOverBackColour_data()
{
    QTest::addColumn<QSize>("albumSize");
    QTest::addColumn<int>("paintedRows");
    QTest::addColumn<QSize>("asked"); // empty: what the picture keeps for small showings
    QTest::addColumn<QSize>("shownSize");
    QTest::addColumn<int>("lastRedRow");
    QTest::newRow("own size") << QSize(4, 6) << 2 << QSize(4, 6) << QSize(4, 6) << 1;
    QTest::newRow("nothing painted") << QSize(4, 6) << 0 << QSize(4, 6) << QSize(4, 6) << -1;
    QTest::newRow("kept small") << QSize(256, 12) << 4 << QSize() << QSize(64, 3) << 0;
    QTest::newRow("half size") << QSize(256, 12) << 4 << QSize(128, 6) << QSize(128, 6) << 1;
}

void AlbumPictureTest::paintedRowsOverBackColour()
{
    QFETCH(QSize, albumSize);
    QFETCH(int, paintedRows);
    QFETCH(QSize, asked);
    QFETCH(QSize, shownSize);
    QFETCH(int, lastRedRow);
    QImage rows(albumSize.width(), paintedRows, QImage::Format_RGB888);
    rows.fill(Qt::red);
    const Picture album = albumPicture(rows, albumSize, qRgb(0, 0, 255));
    QCOMPARE(album.naturalSize(), albumSize);
    QCOMPARE(album.source(), QStringLiteral("album"));
    const QImage shown = asked.isEmpty() ? album.image() : album.render(asked);
    QCOMPARE(shown.size(), shownSize);
    for (int y = 0; y < shown.height(); ++y) {
        const QRgb expected = y <= lastRedRow ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
        QCOMPARE(shown.pixel(shown.width() - 1, y), expected);
    }
}

// An album of 2,000 tiles is 182 megapixels: within a gigabyte, past what a photo may
// have in full. It is refused unrendered, the message naming its size and the limit.
void AlbumPictureTest::fullPixelsPastThePhotoLimitAreRefusedByTheLimit()
{
    QuietServices quiet;
    Program app{quiet.services};
    const QImage rows(13500, 2, QImage::Format_RGB888);
    const FullResolution full = fullResolution(app, albumPicture(rows, QSize(13500, 13500), 0));
    QVERIFY(full.image.isNull());
    QCOMPARE(full.problem,
             QStringLiteral("画像が大きすぎます（13500 × 13500 画素）。書き出せるのは "
                            "100,000,000 画素までです。"));
}

QTEST_MAIN(AlbumPictureTest)
#include "album_picture_test.moc"
