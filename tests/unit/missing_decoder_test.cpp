// A system without Qt's image format plugins: a WebP or TIFF file is refused by name,
// saying what is missing, while the types Qt reads itself still load.

#include "codecs/image_file_loader.h"
#include "services/local_file_system.h"
#include "services/worker_pool.h"
#include "support/fixture_files.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace tavro;

class MissingDecoderTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase()
    {
        // Before any picture is read: the plugins are looked for once, here nowhere.
        QCoreApplication::setLibraryPaths({dir_.path()});
        QVERIFY(dir_.isValid());
    }

    void typesWithoutTheirDecoder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // empty: it loads
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QImageWriter(&buffer, "png").write(image);
        const QString package = QStringLiteral("qt6-image-formats-plugins");
        // Only the start of each file: without a decoder nothing past it is read.
        QTest::newRow("webp") << "a.webp" << QByteArray("RIFF\x40\0\0\0WEBPVP8L", 16)
                              << load_error::decoderMissing("WebP", package);
        QTest::newRow("tiff, little-endian") << "b.TIF" << QByteArray("II*\0\x08\0\0\0", 8)
                                             << load_error::decoderMissing("TIFF", package);
        QTest::newRow("tiff, big-endian") << "c.tiff" << QByteArray("MM\0*\0\0\0\x08", 8)
                                          << load_error::decoderMissing("TIFF", package);
        QTest::newRow("png is Qt's own") << "d.png" << png << QString();
    }

    void typesWithoutTheirDecoder()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString file = tavro::test::writeFixture(dir_, name, bytes);
        LocalFileSystem files(dir_.path(), dir_.path());
        WorkerPool workers;
        ImageFileLoader loader(files, workers, HeifHelperOptions::besideProgram());
        const PictureLoadResult result = loader.load(file, QSize(50, 50));
        if (reason.isEmpty()) {
            QVERIFY(std::holds_alternative<Picture>(result));
            return;
        }
        QVERIFY(std::holds_alternative<PictureLoadError>(result));
        QCOMPARE(std::get<PictureLoadError>(result).path, file);
        QCOMPARE(std::get<PictureLoadError>(result).reason, reason);
    }
};

QTEST_GUILESS_MAIN(MissingDecoderTest)
#include "missing_decoder_test.moc"
