// The picture store: what painters get now and later, what it keeps and lets go, and
// that a picture it cannot decode is reported, remembered and never replaced by a
// smaller one.

#include "quiet_services.h"

#include "pictures/picture_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace tavro;

namespace {

// Decodes every file as a grey picture of `natural` size, at the size asked for, and
// records each decode; sources in `failing` are damaged. Charges nothing itself, but
// hands out the budget renders are charged to.
struct FakeLoader : PictureLoader
{
    DecodeBudget* decodeBudget() const override { return &budget; }

    PictureLoadResult load(const QString& path, QSize size) override { return decode(path, size); }
    PictureLoadResult decode(const QString& path, QSize size) const override
    {
        decodes.append(path);
        if (failing.contains(path))
            return PictureLoadError{path, load_error::damagedPicture()};
        return made(path, coveringSize(natural, size));
    }
    // Files ending in .wmf are drawings, played at any size; those in `tooLargeToPlay`
    // only up to their natural size.
    PictureLoadResult decodeForScreen(const QString& path, QSize size) const override
    {
        if (!path.endsWith(u".wmf"))
            return decode(path, size);
        playedForScreen.append(path);
        if (tooLargeToPlay.contains(path))
            return PictureLoadError{path, load_error::tooLarge()};
        return made(path, scaledToCover(natural, size));
    }
    Picture made(const QString& path, QSize size) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::gray);
        return Picture::fromFile(image, natural, path,
                                 path.endsWith(u".wmf") ? PictureKind::Drawing
                                                        : PictureKind::Pixels);
    }

    QSize natural{4000, 3000};
    QSet<QString> failing;
    QSet<QString> tooLargeToPlay;
    mutable QStringList decodes;
    mutable QStringList playedForScreen;
    mutable DecodeBudget budget{kDecodesInFlightBytes};
};

// The real files, counting how often a file's size and time are read.
struct CountingFiles : LocalFileSystem
{
    using LocalFileSystem::LocalFileSystem;
    std::optional<QDateTime> lastModified(const QString& path) const override
    {
        ++stamps;
        return LocalFileSystem::lastModified(path);
    }
    std::optional<qint64> size(const QString& path) const override
    {
        ++stamps;
        return LocalFileSystem::size(path);
    }
    mutable int stamps = 0;
};

struct Fixture
{
    QTemporaryDir folder;
    CountingFiles files{folder.path(), folder.path()};
    FixedScreen screen; // 1024 x 768
    script::ScriptedBackgroundWork background;
    FakeLoader loader;
    PictureStore store;
    QList<RenditionKey> arrived;

    explicit Fixture(PictureStore::Limits limits = {})
        : store(loader, background, files, screen, limits)
    {
        store.setArrivalListener([this](const RenditionKey& key) { arrived << key; });
    }

    // A tile's picture of file `name`, decoded at 160 x 120 for the sheet.
    Picture tilePicture(const QString& name, QByteArray bytes = "jpeg")
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        QImage sheetImage(160, 120, QImage::Format_RGB32);
        sheetImage.fill(Qt::red);
        return Picture::fromFile(sheetImage, loader.natural, path);
    }

    // A placed metafile's picture, at its natural size.
    Picture drawingPicture(const QString& name)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("wmf");
        return loader.made(path, loader.natural);
    }

    // The tiles' needs of `size` screen pixels each.
    static std::vector<PictureStore::TileNeed> needs(const std::vector<Picture>& tiles, QSize size)
    {
        std::vector<PictureStore::TileNeed> result;
        for (const Picture& tile : tiles)
            result.push_back({tile, size});
        return result;
    }

    QList<QSize> heldSizes() const
    {
        QList<QSize> sizes;
        for (const PictureStore::Held& held : store.held())
            sizes << held.size;
        return sizes;
    }
    // The files whose renditions are held, by name without extension, least recently
    // used first.
    QStringList heldNames() const
    {
        QStringList names;
        for (const PictureStore::Held& held : store.held())
            names << QFileInfo(held.source).baseName();
        return names;
    }
};

// A picture made in memory of `natural` size whose renders are grey, calling `rendering`
// as each is made.
Picture renderingPicture(QSize natural, std::function<void()> rendering)
{
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::gray);
    return Picture::fromRenderer(small, natural, QStringLiteral("album"), [rendering](QSize size) {
        rendering();
        QImage whole(size, QImage::Format_RGB32);
        whole.fill(Qt::gray);
        return whole;
    });
}

} // namespace

class PictureStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void painterDrawsWhatIsHeldAndGetsTheSharperOneLater()
    {
        Fixture f;
        const Picture photo = f.tilePicture("a.jpg");
        QCOMPARE(f.store.drawable(photo, QSize(160, 120)).size(), QSize(160, 120));
        QCOMPARE(f.store.pendingRequests(), 0); // the tile's own image covers that

        QCOMPARE(f.store.drawable(photo, QSize(800, 600)).size(), QSize(160, 120));
        QCOMPARE(f.store.drawable(photo, QSize(800, 600)).size(), QSize(160, 120));
        QVERIFY(f.loader.decodes.isEmpty()); // never while painting
        QVERIFY(!f.store.isReady(photo, QSize(800, 600)));

        QCOMPARE(f.background.runPending(), 1);
        QCOMPARE(f.loader.decodes.size(), 1);
        QCOMPARE(f.arrived, QList<RenditionKey>{photo.renditionKey()});
        QVERIFY(f.store.isReady(photo, QSize(800, 600)));
        QCOMPARE(f.store.drawable(photo, QSize(800, 600)).size(), QSize(800, 600));
        QCOMPARE(f.store.drawable(photo, QSize(400, 300)).size(), QSize(800, 600));

        // A larger one is asked for; meanwhile the largest held is drawn.
        QCOMPARE(f.store.drawable(photo, QSize(1000, 750)).size(), QSize(800, 600));
        f.background.runPending();
        QCOMPARE(f.store.drawable(photo, QSize(1000, 750)).size(), QSize(1000, 750));
    }

    void requestsForWhatIsOnItsWayShareOneDecode()
    {
        Fixture f;
        const Picture photo = f.tilePicture("a.jpg");
        QList<QSize> ready;
        auto record = [&](const Rendition& rendition) { ready << rendition.image.size(); };
        f.store.request(photo, QSize(800, 600), RenditionPriority::Prefetch, record);
        f.store.request(photo, QSize(400, 300), RenditionPriority::Now, record);
        QVERIFY(ready.isEmpty()); // never inside the request
        f.background.runPending();
        QCOMPARE(f.loader.decodes.size(), 1);
        QCOMPARE(ready, (QList<QSize>{{800, 600}, {800, 600}}));

        // Held already: settled later all the same, without decoding.
        f.store.request(photo, QSize(800, 600), RenditionPriority::Now, record);
        QCOMPARE(ready.size(), 2);
        f.background.runPending();
        QCOMPARE(ready.size(), 3);
        QCOMPARE(f.loader.decodes.size(), 1);
    }

    void whatIsWantedOnScreenIsDecodedBeforePrefetches()
    {
        Fixture f;
        const Picture next = f.tilePicture("next.jpg");
        const Picture shown = f.tilePicture("shown.jpg");
        f.store.request(next, QSize(800, 600), RenditionPriority::Prefetch);
        f.store.request(shown, QSize(800, 600), RenditionPriority::Now);
        f.background.runPending();
        QCOMPARE(f.loader.decodes, (QStringList{shown.source(), next.source()}));

        const Picture later = f.tilePicture("later.jpg");
        f.store.request(later, QSize(800, 600), RenditionPriority::Prefetch);
        f.store.cancelPrefetches();
        f.background.runPending();
        QCOMPARE(f.loader.decodes.size(), 2);
        QVERIFY(!f.store.isReady(later, QSize(800, 600)));

        // Switched off, prefetches are not even queued; what is wanted on screen still is.
        f.store.setPrefetching(false);
        f.store.request(later, QSize(800, 600), RenditionPriority::Prefetch);
        QCOMPARE(f.store.pendingRequests(), 0);
        f.store.request(later, QSize(800, 600), RenditionPriority::Now);
        f.background.runPending();
        QVERIFY(f.store.isReady(later, QSize(800, 600)));
    }

    // The pixel size of one box moves by a pixel with where its edges round: that is drawn
    // from what is held rather than decoded again.
    void aRenditionOnePixelShortStillServes()
    {
        Fixture f;
        const Picture photo = f.tilePicture("a.jpg");
        f.store.request(photo, QSize(800, 600), RenditionPriority::Now);
        f.background.runPending();
        QVERIFY(f.store.isReady(photo, QSize(801, 600)));
        QCOMPARE(f.store.drawable(photo, QSize(801, 600)).size(), QSize(800, 600));
        f.store.request(photo, QSize(801, 600), RenditionPriority::Prefetch);
        QCOMPARE(f.store.pendingRequests(), 0);
        QVERIFY(!f.store.isReady(photo, QSize(802, 600)));
        f.background.runPending();
        QCOMPARE(f.loader.decodes.size(), 1);
    }

    void leastRecentlyUsedGoFirst_data()
    {
        QTest::addColumn<QSize>("drawn");
        QTest::addColumn<int>("kept");
        QTest::newRow("within the screen: four") << QSize(1024, 768) << 4;
        QTest::newRow("small ones count alike: four") << QSize(400, 300) << 4;
        QTest::newRow("full resolution: two") << QSize() << 2;
    }

    void leastRecentlyUsedGoFirst()
    {
        QFETCH(QSize, drawn);
        QFETCH(int, kept);
        Fixture f;
        std::vector<Picture> photos;
        for (int i = 0; i <= kept; ++i)
            photos.push_back(f.tilePicture(QStringLiteral("p%1.jpg").arg(i)));
        for (int i = 0; i < kept; ++i) {
            f.store.request(photos[i], drawn, RenditionPriority::Now);
            f.background.runPending();
        }
        QCOMPARE(int(f.store.held().size()), kept);
        // The first one is used again: the second is now the least recently used.
        QVERIFY(f.store.drawable(photos[0], drawn).size() != photos[0].image().size());
        f.store.request(photos[kept], drawn, RenditionPriority::Now);
        f.background.runPending();
        QCOMPARE(int(f.store.held().size()), kept);
        const Picture& evicted = kept > 1 ? photos[1] : photos[0];
        QVERIFY(!f.store.isReady(evicted, drawn));
        for (int i = 0; i <= kept; ++i)
            QCOMPARE(f.store.isReady(photos[i], drawn), photos[i] != evicted);
        QCOMPARE(f.store.held().back().source, photos[kept].source());
    }

    // Steps: "now NAME WxH" asks for the tile picture of NAME at that size (0x0: full
    // resolution) as the viewer does for the picture shown, "ahead NAME WxH" decodes it
    // ahead, "draw NAME WxH" paints it; each is settled before the next.
    void heldRenditionsStayWithinTheirBytes_data()
    {
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("held");
        // Opaque pixels are kept in 3 bytes: a rendition of 800 x 600 takes 1,440,000
        // bytes, of 1000 x 750 2,250,000, the full resolution 36,000,000.
        QTest::newRow("the least recently used go when the bytes run out")
            << qint64(4'000'000) << QStringList{"now a 800x600", "now b 800x600", "now c 800x600"}
            << QStringList{"b", "c"};
        QTest::newRow("drawn again, it stays")
            << qint64(4'000'000)
            << QStringList{"now a 800x600", "now b 800x600", "draw a 800x600", "now c 800x600"}
            << QStringList{"a", "c"};
        QTest::newRow("wanted on screen, one larger than the budget is still kept")
            << qint64(1'000'000) << QStringList{"now a 800x600", "now b 800x600"}
            << QStringList{"b"};
        QTest::newRow("a full resolution pushes out screen renditions")
            << qint64(38'000'000)
            << QStringList{"now a 800x600", "now b 800x600", "now c 800x600", "now d 800x600",
                           "now e 0x0"}
            << QStringList{"d", "e"};
        QTest::newRow("pictures decoded ahead push out each other, not the one shown")
            << qint64(4'000'000)
            << QStringList{"now a 800x600", "ahead b 800x600", "ahead c 800x600"}
            << QStringList{"a", "c"};
        QTest::newRow("one decoded ahead that does not fit beside the one shown is not kept")
            << qint64(3'000'000) << QStringList{"now a 1000x750", "ahead b 800x600"}
            << QStringList{"a"};
    }

    void heldRenditionsStayWithinTheirBytes()
    {
        QFETCH(qint64, budget);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, held);
        PictureStore::Limits limits;
        limits.heldBytes = budget;
        Fixture f(limits);
        std::map<QString, Picture> pictures;
        for (const QString& step : steps) {
            const QStringList words = step.split(u' ');
            const QStringList size = words[2].split(u'x');
            const QSize drawn(size[0].toInt(), size[1].toInt());
            auto [named, made] = pictures.try_emplace(words[1]);
            if (made)
                named->second = f.tilePicture(words[1] + QStringLiteral(".jpg"));
            const Picture& picture = named->second;
            if (words[0] == QLatin1String("draw"))
                QVERIFY(f.store.drawable(picture, drawn).size() != picture.image().size());
            else
                f.store.request(picture, drawn,
                                words[0] == QLatin1String("now") ? RenditionPriority::Now
                                                                 : RenditionPriority::Prefetch);
            f.background.runPending();
        }
        QCOMPARE(f.heldNames(), held);
        QVERIFY(f.store.heldBytes() <= budget || held.size() == 1);
    }

    void screenAndFullResolutionAreKeptApart()
    {
        Fixture f;
        const Picture a = f.tilePicture("a.jpg");
        const Picture b = f.tilePicture("b.jpg");
        const Picture c = f.tilePicture("c.jpg");
        f.store.request(a, QSize(), RenditionPriority::Now);
        f.background.runPending();
        f.store.request(a, QSize(1024, 768), RenditionPriority::Now);
        f.store.request(b, QSize(1024, 768), RenditionPriority::Now);
        f.background.runPending();
        // The painter gets the smallest that serves, not the full resolution held first.
        QCOMPARE(f.store.drawable(a, QSize(1024, 768)).size(), QSize(1024, 768));
        f.store.request(b, QSize(), RenditionPriority::Now);
        f.background.runPending();
        QCOMPARE(f.heldSizes(),
                 (QList<QSize>{{4000, 3000}, {1024, 768}, {1024, 768}, {4000, 3000}}));
        QCOMPARE(f.store.heldPixels(), 2 * 1024 * 768 + 2 * 4000 * 3000);
        f.store.request(c, QSize(), RenditionPriority::Now);
        f.background.runPending();
        QCOMPARE(f.heldSizes(),
                 (QList<QSize>{{1024, 768}, {1024, 768}, {4000, 3000}, {4000, 3000}}));
        QCOMPARE(f.store.held().back().source, c.source());
        QCOMPARE(f.loader.decodes.size(), 5);

        // A command's full resolution comes from what is held, or is decoded and not kept.
        QCOMPARE(std::get<QImage>(f.store.fullResolution(b)).size(), QSize(4000, 3000));
        QCOMPARE(f.loader.decodes.size(), 5);
        QCOMPARE(std::get<QImage>(f.store.fullResolution(a)).size(), QSize(4000, 3000));
        QCOMPARE(f.loader.decodes.size(), 6);
        QCOMPARE(f.store.held().back().source, b.source());
    }

    void aFailureIsReportedAndRememberedUntilTheFileChanges()
    {
        Fixture f;
        const Picture broken = f.tilePicture("broken.jpg");
        f.loader.failing << broken.source();
        QStringList errors;
        auto record = [&](const Rendition& rendition) {
            QVERIFY(rendition.image.isNull());
            errors << rendition.error;
        };
        QCOMPARE(f.store.knownFailure(broken, QSize(800, 600)), std::nullopt); // not tried yet
        f.store.request(broken, QSize(800, 600), RenditionPriority::Now, record);
        f.background.runPending();
        QCOMPARE(errors, QStringList{load_error::damagedPicture()});
        QVERIFY(f.arrived.isEmpty());
        QCOMPARE(f.store.knownFailure(broken, QSize(800, 600)), load_error::damagedPicture());

        for (int paint = 0; paint < 3; ++paint) {
            QCOMPARE(f.store.drawable(broken, QSize(800, 600)).size(), QSize(160, 120));
            f.background.runPending();
        }
        f.store.request(broken, QSize(800, 600), RenditionPriority::Now, record);
        f.background.runPending();
        QCOMPARE(errors.size(), 2);
        QCOMPARE(f.loader.decodes.size(), 1);

        // Written anew: tried again, and this time it decodes.
        f.tilePicture("broken.jpg", "a longer, mended file");
        f.loader.failing.clear();
        QCOMPARE(f.store.knownFailure(broken, QSize(800, 600)), std::nullopt);
        QCOMPARE(f.store.drawable(broken, QSize(800, 600)).size(), QSize(160, 120));
        f.background.runPending();
        QCOMPARE(f.loader.decodes.size(), 2);
        QVERIFY(f.store.isReady(broken, QSize(800, 600)));
    }

    // Paint asks for the picture over and over: a failure remembered is not looked into
    // again there, even once the file is mended; the user asking for it again is.
    void aPaintDoesNotLookAtTheFileOfAPictureKnownUndecodable()
    {
        Fixture f;
        const Picture broken = f.tilePicture("broken.jpg");
        f.loader.failing << broken.source();
        f.store.request(broken, QSize(800, 600), RenditionPriority::Now);
        f.background.runPending();
        f.tilePicture("broken.jpg", "a longer, mended file");
        f.loader.failing.clear();
        const int stamps = f.files.stamps;
        for (int paint = 0; paint < 3; ++paint) {
            QCOMPARE(f.store.drawable(broken, QSize(800, 600)).size(), QSize(160, 120));
            f.background.runPending();
        }
        QCOMPARE(f.files.stamps, stamps);
        QCOMPARE(f.loader.decodes.size(), 1);

        f.store.request(broken, QSize(800, 600), RenditionPriority::Now);
        f.background.runPending();
        QCOMPARE(f.loader.decodes.size(), 2);
        QVERIFY(f.store.isReady(broken, QSize(800, 600)));
    }

    // A picture rendering itself holds its new image while it renders, as a decode does,
    // and one beyond what a full-resolution decode may hold is refused unrendered.
    void rendersAreChargedToTheDecodeBudget()
    {
        Fixture f;
        qint64 charged = -1;
        const Picture album =
            renderingPicture(QSize(400, 300), [&] { charged = f.loader.budget.inFlight(); });
        f.store.request(album, QSize(), RenditionPriority::Now);
        f.background.runPending();
        QCOMPARE(charged, qint64(400) * 300 * 4);
        QCOMPARE(f.loader.budget.inFlight(), 0);
        charged = -1;
        QVERIFY(std::holds_alternative<QImage>(f.store.fullResolution(
            renderingPicture(QSize(200, 100), [&] { charged = f.loader.budget.inFlight(); }))));
        QCOMPARE(charged, qint64(200) * 100 * 4);

        // Past the bytes, or past the pixels of a full-resolution photo (an album of
        // 2,000 tiles) though within the bytes.
        for (const QSize natural : {QSize(20000, 20000), QSize(13500, 13500)}) {
            bool rendered = false;
            const Picture huge = renderingPicture(natural, [&] { rendered = true; });
            const auto refused = f.store.fullResolution(huge);
            QVERIFY(std::holds_alternative<PictureLoadError>(refused));
            QCOMPARE(std::get<PictureLoadError>(refused).reason, load_error::tooLarge());
            QVERIFY(!rendered);
        }
    }

    void fullResolutionThatCannotBeDecodedIsAnError()
    {
        Fixture f;
        const Picture broken = f.tilePicture("broken.jpg");
        f.loader.failing << broken.source();
        const auto first = f.store.fullResolution(broken);
        QVERIFY(std::holds_alternative<PictureLoadError>(first));
        QCOMPARE(std::get<PictureLoadError>(first).path, broken.source());
        QCOMPARE(std::get<PictureLoadError>(first).reason, load_error::damagedPicture());
        QVERIFY(std::holds_alternative<PictureLoadError>(f.store.fullResolution(broken)));
        QCOMPARE(f.loader.decodes.size(), 1);
        QVERIFY(f.store.held().empty());
    }

    void aCompactTileIsDecodedOnTheWorkersAndComesBackOnceDropped()
    {
        // Room for two decoded 160 x 120 tiles.
        PictureStore::Limits limits;
        limits.tileBytes = 2 * 160 * 120 * 4; // 32 bits a pixel, as the screen draws them
        Fixture f(limits);
        const Picture a = f.tilePicture("a.jpg").compacted();
        const Picture b = f.tilePicture("b.jpg").compacted();
        const Picture c = f.tilePicture("c.jpg").compacted();
        QVERIFY(!a.compact().isNull());

        // On screen nothing is drawn until the workers have decoded it, asked for once.
        QVERIFY(f.store.drawable(a, QSize(160, 120)).isNull());
        QVERIFY(f.store.drawable(a, QSize(160, 120)).isNull());
        QCOMPARE(f.store.pendingTiles(), 1);
        QCOMPARE(f.background.runPending(), 1);
        QCOMPARE(f.arrived, QList<RenditionKey>{a.renditionKey()});
        const QImage drawn = f.store.drawable(a, QSize(160, 120));
        QCOMPARE(drawn.size(), QSize(160, 120));
        QVERIFY(drawn.pixelColor(80, 60).red() > 250); // the tile's red, compressed

        // Two more push the least recently drawn out; drawn again, it comes back.
        f.store.drawable(b, QSize(160, 120));
        f.store.drawable(c, QSize(160, 120));
        f.background.runPending();
        QVERIFY(!f.store.holdsTile(a));
        QVERIFY(f.store.holdsTile(b) && f.store.holdsTile(c));
        QVERIFY(f.store.heldTileBytes() <= limits.tileBytes);
        QVERIFY(f.store.drawable(a, QSize(160, 120)).isNull());
        f.background.runPending();
        QVERIFY(f.store.holdsTile(a));
        QVERIFY(!f.store.drawable(a, QSize(160, 120)).isNull());
        QVERIFY(f.loader.decodes.isEmpty()); // a tile never goes back to its file
    }

    void capturesAndCommandsDecodeACompactTileThenAndThere()
    {
        Fixture f;
        const Picture a = f.tilePicture("a.jpg").compacted();
        QCOMPARE(f.store.drawable(a, QSize(160, 120), TileDecode::Now).size(), QSize(160, 120));
        QCOMPARE(f.store.pendingTiles(), 0);
        QVERIFY(f.store.holdsTile(a));
        const auto now = f.store.renditionNow(a, QSize(80, 60));
        QCOMPARE(std::get<QImage>(now).size(), QSize(160, 120));
        // Ahead of a scroll: decoded on the workers, told like an arrival.
        const Picture b = f.tilePicture("b.jpg").compacted();
        f.store.prepareTile(b);
        QVERIFY(!f.store.holdsTile(b));
        f.background.runPending();
        QVERIFY(f.store.holdsTile(b));
        QVERIFY(f.loader.decodes.isEmpty());
    }

    void picturesInMemoryAreTheirOwnRendition()
    {
        Fixture f;
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const Picture album = Picture::fromImage(image, QStringLiteral("album"));
        QCOMPARE(std::get<QImage>(f.store.fullResolution(album)).size(), QSize(300, 200));
        QCOMPARE(f.store.drawable(album, QSize(900, 600)).size(), QSize(300, 200));
        QVERIFY(f.store.isReady(album, QSize(900, 600)));
        QSize ready;
        f.store.request(album, QSize(900, 600), RenditionPriority::Now,
                        [&](const Rendition& rendition) { ready = rendition.image.size(); });
        f.background.runPending();
        QCOMPARE(ready, QSize(300, 200));
        QVERIFY(f.loader.decodes.isEmpty());
        QVERIFY(f.store.held().empty());
    }

    // Two albums share their source, "album", but never their renditions.
    void picturesThatRenderThemselvesKeepTheirOwnRenditions()
    {
        Fixture f;
        auto album = [](QColor colour) {
            QImage small(40, 30, QImage::Format_RGB32);
            small.fill(colour);
            return Picture::fromRenderer(small, QSize(400, 300), QStringLiteral("album"),
                                         [colour](QSize size) {
                                             QImage whole(size, QImage::Format_RGB32);
                                             whole.fill(colour);
                                             return whole;
                                         });
        };
        const Picture first = album(Qt::red);
        const Picture second = album(Qt::blue);
        QVERIFY(first.renditionKey() != second.renditionKey());
        f.store.request(first, QSize(400, 300), RenditionPriority::Now);
        f.background.runPending();
        QCOMPARE(f.store.drawable(first, QSize(400, 300)).pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(f.store.drawable(second, QSize(400, 300)).size(), QSize(40, 30));
        f.background.runPending();
        QCOMPARE(f.store.drawable(second, QSize(400, 300)).pixel(0, 0), qRgb(0, 0, 255));
        QCOMPARE(std::get<QImage>(f.store.fullResolution(second)).size(), QSize(400, 300));
        QVERIFY(f.loader.decodes.isEmpty());
    }

    // On a scaled screen a drawing is played at the screen's pixels, beyond its natural
    // size; one too large for that is drawn at its natural size, as on a plain screen,
    // and never taken for an undecodable file. Exports keep the natural size.
    void aDrawingIsPlayedBeyondItsNaturalSizeWhereItCanBe()
    {
        Fixture f;
        f.loader.natural = QSize(400, 300);
        const Picture drawing = f.drawingPicture("shapes.wmf");
        QVERIFY(drawing.isDrawing() && drawing.isFullResolution());
        QCOMPARE(f.store.drawable(drawing, QSize(400, 300)).size(), QSize(400, 300));
        QCOMPARE(f.store.pendingRequests(), 0);
        QCOMPARE(f.store.drawable(drawing, QSize(800, 600)).size(), QSize(400, 300));
        f.background.runPending();
        QCOMPARE(f.loader.playedForScreen, QStringList{drawing.source()});
        QCOMPARE(f.arrived, QList<RenditionKey>{drawing.renditionKey()});
        QCOMPARE(f.store.drawable(drawing, QSize(800, 600)).size(), QSize(800, 600));
        QCOMPARE(std::get<QImage>(f.store.fullResolution(drawing)).size(), QSize(400, 300));

        const Picture large = f.drawingPicture("large.wmf");
        f.loader.tooLargeToPlay << large.source();
        Rendition settled;
        settled.error = QStringLiteral("unsettled");
        f.store.request(large, QSize(8000, 6000), RenditionPriority::Now,
                        [&](const Rendition& rendition) { settled = rendition; });
        f.background.runPending();
        QVERIFY2(settled.error.isEmpty(), qPrintable(settled.error));
        QCOMPARE(settled.image.size(), QSize(400, 300));
        QCOMPARE(f.store.drawable(large, QSize(8000, 6000)).size(), QSize(400, 300));
        QCOMPARE(f.store.pendingRequests(), 0); // not asked again on every paint
        QVERIFY(!f.store.knownFailure(large, QSize(8000, 6000)));
        QCOMPARE(f.loader.playedForScreen.count(large.source()), 1);
    }

    // Tiles decoded for a plainer screen are decoded again from their files for this one
    // on the workers and drawn in their place; their own pictures stay as they were. A
    // file that no longer decodes leaves its tile as it was, silently; back on the
    // plainer screen each tile draws its own picture again, decoding nothing.
    void tilesFallingShortOfTheScreenAreDecodedAgain()
    {
        Fixture f;
        std::vector<Picture> tiles;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "damaged.jpg"})
            tiles.push_back(f.tilePicture(QString::fromLatin1(name)).compacted());
        f.loader.failing << tiles.back().source();
        // The first is on screen, drawn from its own decoded picture.
        QCOMPARE(f.store.drawable(tiles[0], QSize(160, 120), TileDecode::Now).size(),
                 QSize(160, 120));

        f.store.sharpenTiles(Fixture::needs(tiles, QSize(320, 240)));
        QCOMPARE(f.store.pendingSharpening(), 6);
        QVERIFY(f.loader.decodes.isEmpty()); // never on this thread
        QVERIFY(!f.store.isReady(tiles[0], QSize(320, 240)));
        f.background.runPending();
        QCOMPARE(f.loader.decodes.size(), 6);
        QCOMPARE(f.store.pendingSharpening(), 0);
        QCOMPARE(f.arrived.size(), 5);
        QCOMPARE(f.store.sharperTiles().count(), 5);

        // The one on screen changes at once, without another decode.
        QCOMPARE(f.store.drawable(tiles[0], QSize(320, 240)).size(), QSize(320, 240));
        QCOMPARE(f.store.pendingTiles(), 0);
        QVERIFY(f.store.isReady(tiles[0], QSize(320, 240)));
        for (size_t i = 1; i + 1 < tiles.size(); ++i)
            QCOMPARE(f.store.drawable(tiles[i], QSize(320, 240), TileDecode::Now).size(),
                     QSize(320, 240));
        QVERIFY(!f.store.isReady(tiles.back(), QSize(320, 240)));
        QCOMPARE(tiles[0].imageSize(), QSize(160, 120));

        // Asked again for the same screen, nothing falls short; back on the plain one the
        // tiles' own pictures serve again.
        f.store.sharpenTiles(Fixture::needs(tiles, QSize(320, 240)));
        QCOMPARE(f.store.pendingSharpening(), 1); // the damaged one, tried once more
        f.background.runPending();
        f.store.sharpenTiles(Fixture::needs(tiles, QSize(160, 120)));
        QCOMPARE(f.store.pendingSharpening(), 0);
        QCOMPARE(f.store.sharperTiles().count(), 0);
        QCOMPARE(f.store.drawable(tiles[1], QSize(160, 120), TileDecode::Now).size(),
                 QSize(160, 120));
        QCOMPARE(f.loader.decodes.size(), 7);
    }

    // A later call replaces what has not started; a tile gone meanwhile is not decoded.
    void sharpeningIsCancelledByALaterCallOrTheTileGoing()
    {
        Fixture f;
        std::vector<Picture> tiles;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"})
            tiles.push_back(f.tilePicture(QString::fromLatin1(name)).compacted());
        f.store.sharpenTiles(Fixture::needs(tiles, QSize(320, 240)));
        f.store.sharpenTiles(Fixture::needs({tiles[0], tiles[1]}, QSize(640, 480)));
        const QString gone = tiles[1].source();
        tiles.erase(tiles.begin() + 1);
        f.background.runPending();
        QCOMPARE(f.loader.decodes, QStringList{tiles[0].source()});
        QCOMPARE(f.store.drawable(tiles[0], QSize(640, 480), TileDecode::Now).size(),
                 QSize(640, 480));
        QVERIFY(!f.loader.decodes.contains(gone));
    }

    void sourcesNoLongerShownAreDropped()
    {
        Fixture f;
        const Picture kept = f.tilePicture("kept.jpg");
        const Picture gone = f.tilePicture("gone.jpg");
        const Picture coming = f.tilePicture("coming.jpg");
        f.store.request(kept, QSize(800, 600), RenditionPriority::Now);
        f.store.request(gone, QSize(800, 600), RenditionPriority::Now);
        f.background.runPending();
        bool settled = false;
        f.store.request(coming, QSize(800, 600), RenditionPriority::Now,
                        [&](const Rendition&) { settled = true; });

        f.store.dropUnused([&](const RenditionKey& key) { return key == kept.renditionKey(); });
        f.background.runPending();
        QCOMPARE(f.store.held().size(), std::size_t(1));
        QCOMPARE(f.store.held().front().source, kept.source());
        QVERIFY(!settled);
        QCOMPARE(f.store.pendingRequests(), 0);
    }
};

QTEST_MAIN(PictureStoreTest)
#include "picture_store_test.moc"
