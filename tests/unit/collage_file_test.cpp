/*
 * Tests the collage file's writer and reader. A sample collage is written with writeCollage and
 * read back with readCollage. It has two tiles, the second without a picture, plus captions, a
 * title and options off their defaults. The round trip must keep every field, and writing again
 * from the stored picture bytes must give the same file. FileParts splits a file into its version
 * numbers, JSON description and stored pictures so that one part can be changed and the file put
 * back together; withValue changes a single JSON value by path. Hostile files, and files past set
 * limits, must throw CollageFileError with the exact reason.
 */
#include "collage/collage_file.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QtEndian>

#include <functional>

using namespace tavro;

namespace {

QImage filled(QSize size, QColor colour)
{
    // RGB888 matches the conversion the read test applies, so read-back pixels compare exactly.
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

LabelLook look(const QString& text, double left)
{
    LabelLook look;
    // The fractional top checks that non-integer coordinates survive the round trip.
    look.box = QRectF(left, 120.5, 630, 195);
    look.visible = true;
    look.text = text;
    look.font = {QStringLiteral("ＭＳ ゴシック"), 14, true};
    look.backColour = rgb(255, 255, 192);
    look.foreColour = rgb(0, 0, 128);
    look.opaque = false;
    look.bordered = true;
    look.sizedToText = true;
    return look;
}

// Two tiles with a gap between them, one whose photo had no picture, captions and the
// title, and options off their defaults.
Collage sample()
{
    Collage collage;
    // The negative left and nonzero top check that the sheet's place is kept, not only its size.
    collage.sheet = QRectF(-300, 120, 15360, 11520);
    collage.sheetColour = rgb(10, 20, 30);
    collage.windowColour = rgb(40, 50, 60);
    collage.stripColour = rgb(70, 80, 90);
    collage.viewerColour = rgb(1, 2, 3);
    CollageTile first;
    first.number = 2;
    first.box = QRectF(210, 900, 4800, 3600);
    first.framed = true;
    first.z = 3;
    // A 40 x 30 picture stands for a photo whose natural size is 4000 x 3000; the read test
    // expects that natural size back.
    first.picture = Picture::fromFile(filled({40, 30}, Qt::red), {4000, 3000},
                                      QStringLiteral("/photos/海.jpg"));
    first.photo = {QStringLiteral("/photos/海.jpg"),
                   QStringLiteral("../photos/海.jpg"),
                   123456,
                   1700000000123,
                   {4000, 3000}};
    // A copy of the first tile that differs in number, place, visibility and depth, and has a null
    // picture, so nothing is stored for it.
    CollageTile second = first;
    second.number = 7;
    second.box.moveLeft(5200);
    second.visible = false;
    second.z = 5;
    second.picture = Picture();
    second.photo.absolutePath = QStringLiteral("/photos/broken.jpg");
    collage.tiles = {first, second};
    // Captions are tied to tile numbers 2 and 7; the second caption has empty text.
    collage.captions = {{2, 4, look(QStringLiteral("海.jpg"), 210)}, {7, 6, look(QString(), 5200)}};
    collage.title = look(QStringLiteral("春の旅"), 4000);
    collage.titleZ = 2;
    collage.titleShown = true;
    collage.tileFramed = true;
    collage.captionTemplate = look(QStringLiteral("Label1"), 120);
    collage.cellWidth = QStringLiteral("7200");
    collage.cellHeight = QStringLiteral("5400");
    collage.captionKind = 5;
    collage.spacingMode = 1;
    // 9 is at or above every tile number; the hostile row that sets it to 6 falls below tile 7.
    collage.maxid = 9;
    collage.rowLimit = 15360;
    collage.lowestBottom = 4500.5;
    // Every menu array is ticked so the options differ from their defaults.
    for (const QString& array : collageMenuArrays())
        collage.menuTicks[array] = 1;
    return collage;
}

QByteArray encodedPng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray sampleFile()
{
    // No origin is given, so files made here read back with an empty origin.
    return writeCollage(sample(), encodeTilePicture);
}

// The parts of a collage file, to be changed and put together again.
struct FileParts
{
    quint16 major = CollageMajorVersion;
    quint16 minor = CollageMinorVersion;
    QJsonObject description;
    QList<QByteArray> pictures;

    // Layout, as bytes() writes it: the 8-byte magic "TAVROCOL", two big-endian 16-bit version
    // numbers, a 32-bit description length, the JSON text, a 32-bit picture count, then each
    // picture as a 32-bit length and its bytes. of() assumes a well-formed file, such as one
    // sampleFile gives.
    static FileParts of(const QByteArray& file)
    {
        FileParts parts;
        // Offset 12 is the 8-byte magic plus the two 2-byte versions; the JSON starts at 16, and
        // the picture count follows at 16 + length.
        const quint32 length = qFromBigEndian<quint32>(file.constData() + 12);
        parts.description = QJsonDocument::fromJson(file.mid(16, length)).object();
        qsizetype at = 16 + length;
        const quint32 count = qFromBigEndian<quint32>(file.constData() + at);
        at += 4;
        for (quint32 i = 0; i < count; ++i) {
            const quint32 size = qFromBigEndian<quint32>(file.constData() + at);
            parts.pictures.append(file.mid(at + 4, size));
            at += 4 + size;
        }
        return parts;
    }
    QByteArray bytes(const QByteArray& json = QByteArray()) const
    {
        // A null argument re-encodes the description compactly; any other bytes replace it as they
        // are, letting a test put broken JSON in the file.
        const QByteArray text =
            json.isNull() ? QJsonDocument(description).toJson(QJsonDocument::Compact) : json;
        QByteArray out("TAVROCOL");
        char number[4];
        qToBigEndian<quint16>(major, number);
        qToBigEndian<quint16>(minor, number + 2);
        out.append(number, 4);
        // The length is taken from the text actually written, so an edited description keeps the
        // header consistent.
        qToBigEndian<quint32>(quint32(text.size()), number);
        out.append(number, 4).append(text);
        qToBigEndian<quint32>(quint32(pictures.size()), number);
        out.append(number, 4);
        for (const QByteArray& picture : pictures) {
            qToBigEndian<quint32>(quint32(picture.size()), number);
            out.append(number, 4).append(picture);
        }
        return out;
    }
};

// Sets `value` at a path of keys and array indexes ("tiles", 0, "number").
void setAt(QJsonValueRef slot, QList<QVariant> path, const QJsonValue& value)
{
    // Walks the path recursively: Int steps index arrays and every other step names an object key.
    // Nested JSON arrays and objects are held by value, so each level is copied out, changed and
    // stored back into its slot.
    if (path.isEmpty()) {
        slot = value;
        return;
    }
    const QVariant step = path.takeFirst();
    // A literal such as 0 in the path becomes an Int QVariant, while "tiles" does not, which is
    // how indexes are told from keys.
    if (step.typeId() == QMetaType::Int) {
        QJsonArray array = slot.toArray();
        setAt(array[step.toInt()], path, value);
        slot = array;
    } else {
        QJsonObject object = slot.toObject();
        setAt(object[step.toString()], path, value);
        slot = object;
    }
}

QByteArray withValue(QList<QVariant> path, const QJsonValue& value)
{
    // Each call starts from a fresh sample file, and the first step of the path must be a
    // top-level key.
    FileParts parts = FileParts::of(sampleFile());
    QJsonObject root = parts.description;
    const QString first = path.takeFirst().toString();
    setAt(root[first], path, value);
    parts.description = root;
    return parts.bytes();
}

} // namespace

using Mutation = std::function<QByteArray()>;
// Lets a data row carry a function, so each hostile file is built when its row runs.
Q_DECLARE_METATYPE(Mutation)
Q_DECLARE_METATYPE(CollageLimits)

class CollageFileTest : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatItWrites()
    {
        const Collage written = sample();
        const QByteArray file = writeCollage(written, encodeTilePicture);
        ReadCollage read = readCollage(file);
        // Pictures come back as new pictures with the same pixels and natural size.
        QCOMPARE(read.collage.tiles.size(), size_t(2));
        const Picture& picture = read.collage.tiles[0].picture;
        // The written picture is RGB888 and the read one may be in another format, so it is
        // converted before the comparison.
        QCOMPARE(picture.image().convertToFormat(QImage::Format_RGB888),
                 written.tiles[0].picture.image());
        // The natural size, not the 40 x 30 pixel size, comes back.
        QCOMPARE(picture.naturalSize(), QSize(4000, 3000));
        QCOMPARE(picture.source(), QStringLiteral("/photos/海.jpg"));
        QVERIFY(read.collage.tiles[1].picture.isNull());
        QCOMPARE(read.storedBytes[1], QByteArray());
        Collage expected = written;
        // The read picture is a new picture, so the expected collage takes it; the whole-collage
        // comparison then covers every other field.
        expected.tiles[0].picture = picture;
        QVERIFY(read.collage == expected);
        // Written again with the bytes it was read from: the same file.
        const QByteArray again =
            writeCollage(read.collage, [&](const QImage&) { return read.storedBytes[0]; });
        QCOMPARE(again, file);
    }

    void keepsTheOrigin()
    {
        // The origin passed to the writer is read back; sampleFile gives none, so its origin is
        // empty.
        const QByteArray file =
            writeCollage(sample(), encodeTilePicture, QStringLiteral("/a/b.tavro"));
        QCOMPARE(readCollage(file).origin, QStringLiteral("/a/b.tavro"));
        QCOMPARE(readCollage(sampleFile()).origin, QString());
    }

    void largePhotosAreStoredAsJpegSmallOnesExactly_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QByteArray>("start");
        // A tile-sized opaque picture must start with the JPEG marker FF D8 FF, an icon-sized one
        // with the PNG signature, and a transparent tile-sized one with PNG too, so its alpha
        // survives.
        QTest::newRow("tile size") << filled({320, 240}, Qt::blue) << QByteArray("\xFF\xD8\xFF");
        QTest::newRow("icon size") << filled({64, 64}, Qt::blue) << QByteArray("\x89PNG");
        QImage clear(320, 240, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        QTest::newRow("see-through") << clear << QByteArray("\x89PNG");
    }
    void largePhotosAreStoredAsJpegSmallOnesExactly()
    {
        QFETCH(QImage, image);
        QFETCH(QByteArray, start);
        QVERIFY(encodeTilePicture(image).startsWith(start));
    }

    void readsANewerMinorVersion()
    {
        FileParts parts = FileParts::of(sampleFile());
        // Minor version 7 adds unknown keys at the top and inside the sheet; the reader must
        // accept them and still read the known values.
        parts.minor = 7;
        parts.description[QStringLiteral("layers")] = QJsonArray{1, 2};
        QJsonObject sheet = parts.description[QStringLiteral("sheet")].toObject();
        sheet[QStringLiteral("grain")] = QStringLiteral("fine");
        parts.description[QStringLiteral("sheet")] = sheet;
        QCOMPARE(readCollage(parts.bytes()).collage.maxid, 9);
    }

    void refusesHostileFiles_data()
    {
        QTest::addColumn<Mutation>("make");
        QTest::addColumn<QString>("reason");
        const QString notCollage = QStringLiteral("組写真のファイルではありません。");
        const QString cut = QStringLiteral("ファイルが途中で切れています。");
        QTest::newRow("empty") << Mutation([] { return QByteArray(); }) << notCollage;
        QTest::newRow("another file") << Mutation([] {
            return encodedPng(filled({2, 2}, Qt::red));
        }) << notCollage;
        QTest::newRow("next major version") << Mutation([] {
            FileParts parts = FileParts::of(sampleFile());
            // Major version 2 is refused, with the version number in the reason.
            parts.major = 2;
            return parts.bytes();
        }) << QStringLiteral("このバージョンでは読めない形式です（2 版）。");
        QTest::newRow("description longer than the file") << Mutation([] {
            QByteArray file = sampleFile();
            // The description length points past the end of the file, which must read as a cut
            // file.
            qToBigEndian<quint32>(0x7FFFFFFF, file.data() + 12);
            return file;
        }) << cut;
        // The file ends in the only stored picture, so dropping 5 bytes cuts into it.
        QTest::newRow("cut in a picture")
            << Mutation([] { return sampleFile().chopped(5); }) << cut;
        // A single trailing byte is enough to refuse the file.
        QTest::newRow("bytes after the end")
            << Mutation([] { return sampleFile() + "x"; })
            << QStringLiteral("ファイルの終わりに余分なデータがあります。");
        QTest::newRow("broken description")
            << Mutation([] { return FileParts::of(sampleFile()).bytes("{\"sheet\":"); })
            << QStringLiteral("内容の記述が壊れています。");
        // 100,000 opening brackets must be refused as a broken description.
        QTest::newRow("deep nesting")
            << Mutation([] { return FileParts::of(sampleFile()).bytes(QByteArray(100000, '[')); })
            << QStringLiteral("内容の記述が壊れています。");
        QTest::newRow("no tiles") << Mutation([] {
            FileParts parts = FileParts::of(sampleFile());
            parts.description.remove(QStringLiteral("tiles"));
            return parts.bytes();
        }) << QStringLiteral("「tiles」がありません。");
        QTest::newRow("tile number 0") << Mutation([] {
            return withValue({"tiles", 0, "number"}, 0);
        }) << QStringLiteral("「number」の値が範囲外です。");
        QTest::newRow("tile number past 16 bits") << Mutation([] {
            // 32768 is one past the largest signed 16-bit value.
            return withValue({"tiles", 1, "number"}, 32768);
        }) << QStringLiteral("「number」の値が範囲外です。");
        QTest::newRow("tile number with a fraction") << Mutation([] {
            return withValue({"tiles", 1, "number"}, 7.5);
        }) << QStringLiteral("「number」が整数ではありません。");
        QTest::newRow("tile numbers twice") << Mutation([] {
            // Giving tile 1 the number 2 repeats tile 0's; the reason covers repeated numbers and
            // numbers out of order.
            return withValue({"tiles", 1, "number"}, 2);
        }) << QStringLiteral("写真の番号が重複しているか順不同です。");
        QTest::newRow("place far off any sheet") << Mutation([] {
            return withValue({"tiles", 0, "left"}, 1e300);
        }) << QStringLiteral("「left」の値が範囲外です。");
        QTest::newRow("negative width") << Mutation([] {
            return withValue({"captions", 0, "width"}, -1);
        }) << QStringLiteral("「width」の値が範囲外です。");
        QTest::newRow("text for a number") << Mutation([] {
            // Text where a number belongs is reported as out of range, while a number where a flag
            // belongs (below) is reported as the wrong form.
            return withValue({"sheet", "colour"}, QStringLiteral("red"));
        }) << QStringLiteral("「colour」の値が範囲外です。");
        QTest::newRow("colour beyond 24 bits") << Mutation([] {
            // 0x1000000 is one past the largest 24-bit colour, 0xFFFFFF.
            return withValue({"title", "fore"}, 0x1000000);
        }) << QStringLiteral("「fore」の値が範囲外です。");
        QTest::newRow("number for a flag") << Mutation([] {
            return withValue({"title", "shown"}, 1);
        }) << QStringLiteral("「shown」の形式が違います。");
        QTest::newRow("caption too long") << Mutation([] {
            // A caption of 4097 characters is refused as too long.
            return withValue({"captions", 0, "text"}, QString(4097, u'字'));
        }) << QStringLiteral("「text」の文字列が長すぎます。");
        QTest::newRow("path too long") << Mutation([] {
            return withValue({"tiles", 0, "photo", "absolute"}, QString(4097, u'/'));
        }) << QStringLiteral("「absolute」の文字列が長すぎます。");
        QTest::newRow("maxid below a tile") << Mutation([] {
            // 6 is below tile 7's number.
            return withValue({"options", "maxid"}, 6);
        }) << QStringLiteral("写真の番号が最大番号を超えています。");
        QTest::newRow("caption kind unknown") << Mutation([] {
            // The sample uses caption kind 5; 7 is refused.
            return withValue({"options", "captionKind"}, 7);
        }) << QStringLiteral("「captionKind」の値が範囲外です。");
        QTest::newRow("picture index past the pictures") << Mutation([] {
            // Only one picture is stored, at index 0, so index 1 is past the end.
            return withValue({"tiles", 1, "picture"}, 1);
        }) << QStringLiteral("「picture」の値が範囲外です。");
        QTest::newRow("one picture for two tiles") << Mutation([] {
            // Index 0 is tile 0's picture, so two tiles would share it.
            return withValue({"tiles", 1, "picture"}, 0);
        }) << QStringLiteral("写真の画像が二つの写真に使われています。");
        QTest::newRow("picture without a natural size") << Mutation([] {
            return withValue({"tiles", 0, "photo", "width"}, 0);
        }) << QStringLiteral("写真の大きさがありません。");
        QTest::newRow("picture of another format") << Mutation([] {
            FileParts parts = FileParts::of(sampleFile());
            parts.pictures[0] = "GIF89a";
            return parts.bytes();
        }) << QStringLiteral("写真の画像が PNG でも JPEG でもありません。");
        QTest::newRow("picture too wide") << Mutation([] {
            FileParts parts = FileParts::of(sampleFile());
            // A stored picture 8193 pixels wide is refused.
            parts.pictures[0] = encodedPng(filled({8193, 1}, Qt::red));
            return parts.bytes();
        }) << QStringLiteral("写真の画像の大きさが範囲外です。");
        QTest::newRow("picture cut short") << Mutation([] {
            FileParts parts = FileParts::of(sampleFile());
            // Dropping 20 bytes breaks the stored picture, whichever of the two formats it is in.
            parts.pictures[0].chop(20);
            return parts.bytes();
        }) << QStringLiteral("写真の画像が壊れています。");
    }
    void refusesHostileFiles()
    {
        QFETCH(Mutation, make);
        QFETCH(QString, reason);
        // Each row must throw; returning from readCollage fails the test.
        try {
            readCollage(make());
            QFAIL("read");
        } catch (const CollageFileError& error) {
            QCOMPARE(error.reason(), reason);
        }
    }

    // Each row starts from the default limits and lowers one. The sample goes past each: the file
    // is over 100 bytes, it has 2 tiles, its stored picture is over 10 bytes, and it has 40 x 30 =
    // 1200 pixels.
    void refusesBeyondItsLimits_data()
    {
        QTest::addColumn<CollageLimits>("limits");
        QTest::addColumn<QString>("reason");
        CollageLimits small;
        small.fileBytes = 100;
        QTest::newRow("file size") << small << QStringLiteral("ファイルが大きすぎます。");
        CollageLimits one;
        one.tiles = 1;
        QTest::newRow("tile count") << one << QStringLiteral("写真が多すぎます。");
        CollageLimits tiny;
        tiny.pictureBytes = 10;
        QTest::newRow("stored picture bytes")
            << tiny << QStringLiteral("写真の画像が大きすぎます。");
        CollageLimits few;
        few.picturePixels = 100;
        QTest::newRow("stored picture pixels")
            << few << QStringLiteral("写真の画像の大きさが範囲外です。");
    }
    void refusesBeyondItsLimits()
    {
        QFETCH(CollageLimits, limits);
        QFETCH(QString, reason);
        try {
            readCollage(sampleFile(), limits);
            QFAIL("read");
        } catch (const CollageFileError& error) {
            QCOMPARE(error.reason(), reason);
        }
    }
};

QTEST_GUILESS_MAIN(CollageFileTest)
#include "collage_file_test.moc"
