// The HEIF loader's helper process seen from the loader: a helper that stalls, dies or
// answers what it must not is a refusal naming the file, never a hang or a crash, and is
// ended rather than kept; a cancelled decode kills its helper.

#include "codecs/image_file_loader.h"
#include "heif_helper_protocol.h"
#include "services/local_file_system.h"
#include "services/worker_pool.h"
#include "support/fixture_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

#include <cerrno>

using namespace tavro;
using namespace std::chrono_literals;

namespace {

// The start of a HEIC file: all the loader looks at before the helper reads it.
const QByteArray kHeicStart("\0\0\0\x18"
                            "ftypheic\0\0\0\0mif1heic",
                            24);

// Signal 0 only tests whether the process exists. Any result except ESRCH counts as running, so a
// process that exists but cannot be signalled still counts.
bool running(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

class HeifHelperTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    // TAVRO_HELPER_PIDS points at this file, and startedHelpers reads helper process ids from it,
    // one per line.
    QString pidsFile() const { return dir_.filePath(QStringLiteral("helper-pids")); }

    // The helpers started since the last call.
    QList<qint64> startedHelpers()
    {
        // Empty lines are skipped and a missing file gives an empty list. The file is removed
        // afterwards, so the next call sees only helpers started later.
        QFile file(pidsFile());
        QList<qint64> pids;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.isEmpty())
                    pids.append(line.toLongLong());
        file.remove();
        return pids;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Set once before any test runs, so every later load uses the same file.
        qputenv("TAVRO_HELPER_PIDS", QFile::encodeName(pidsFile()));
    }

    // Each row pairs a misbehaviour, chosen through TAVRO_MISBEHAVIOUR, with the refusal expected
    // for it. Crashes and malformed answers are damagedPicture; stalls and ending over the cap are
    // tooLarge.
    void misbehavingHelpersAreRefusals_data()
    {
        QTest::addColumn<QString>("misbehaviour");
        QTest::addColumn<QString>("reason");
        const QString damaged = load_error::damagedPicture();
        const QString tooLarge = load_error::tooLarge();
        QTest::newRow("dies") << "crashes" << damaged;
        QTest::newRow("ends over its memory cap") << "ends over its cap" << tooLarge;
        QTest::newRow("stalls reading the file") << "stalls" << tooLarge;
        QTest::newRow("stalls decoding") << "stalls in the decode" << tooLarge;
        QTest::newRow("unknown status") << "answers an unknown status" << damaged;
        QTest::newRow("thumbnails past the limit") << "counts too many thumbnails" << damaged;
        QTest::newRow("pixels past the picture described")
            << "decodes past the picture described" << damaged;
        QTest::newRow("alpha the picture does not have")
            << "decodes with the wrong channels" << damaged;
        QTest::newRow("pixels cut short") << "breaks off in the pixels" << damaged;
        QTest::newRow("colour profile past its limit")
            << "sends a profile past its limit" << damaged;
    }
    void misbehavingHelpersAreRefusals()
    {
        QFETCH(QString, misbehaviour);
        QFETCH(QString, reason);
        qputenv("TAVRO_MISBEHAVIOUR", misbehaviour.toUtf8());
        const QString file = test::writeFixture(dir_, QStringLiteral("a.heic"), kHeicStart);
        LocalFileSystem files(dir_.path(), dir_.path());
        WorkerPool workers;
        // A 500 ms deadline keeps the stalling rows short.
        ImageFileLoader loader(files, workers, {TAVRO_MISBEHAVING_HEIF_HELPER, 500ms});

        // A tile, then the whole picture: both refused alike.
        for (const QSize size : {QSize(32, 32), QSize()}) {
            const PictureLoadResult result = loader.load(file, size);
            QVERIFY(std::holds_alternative<PictureLoadError>(result));
            QCOMPARE(std::get<PictureLoadError>(result).path, file);
            QCOMPARE(std::get<PictureLoadError>(result).reason, reason);
            QCOMPARE(loader.budget().inFlight(), 0);
        }
        // None was kept to be asked again.
        const QList<qint64> helpers = startedHelpers();
        // Two loads started exactly two helpers: neither load reused the other's helper, and
        // neither helper is still alive.
        QCOMPARE(helpers.size(), 2);
        for (const qint64 pid : helpers)
            QVERIFY2(!running(pid), qPrintable(QString::number(pid)));
    }

    // The helper itself, asked to decode files that make libheif allocate hundreds of
    // megabytes (the loader would refuse them before): the system's cap ends it.
    void helperEndsAtItsCap_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("grid tiles declared past the picture")
            << "grid-tiles-declared-past-the-picture.heic";
        QTest::newRow("grid read past its box") << "grid-read-past-its-box.heic";
    }
    // Speaks the protocol directly. Open sends the largest side, the file's length and its bytes.
    // The reply is a status, the primary picture's description, a count of top-level pictures and
    // their records, then a second count and that many DescribedPicture records.
    void helperEndsAtItsCap()
    {
        using namespace heif_helper;
        QFETCH(QString, name);
        QFile fixture(QStringLiteral(TAVRO_TEST_DATA "/pictures/") + name);
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray bytes = fixture.readAll();
        HeifHelpers helpers(HeifHelperOptions::besideProgram());
        const std::unique_ptr<HeifHelper> helper = helpers.take();
        QVERIFY(helper);
        HeifHelperChannel channel(helper->socket(), QDeadlineTimer(60s), nullptr);
        Status status{};
        DescribedPicture primary;
        quint32 count = 0;
        QVERIFY(channel.write(Request::Open) && channel.write(quint32(kMaxPictureSide)) &&
                channel.write(quint64(bytes.size())) &&
                channel.write(bytes.constData(), bytes.size()));
        QVERIFY(channel.read(status) && channel.read(primary) && channel.read(count));
        QCOMPARE(status, Status::Ok);
        // The vector is reused as a scratch buffer, sized each time as count times the record
        // size, so the records are read off the channel and dropped.
        std::vector<char> skipped(count * sizeof(TopLevelPicture));
        QVERIFY(channel.read(skipped.data(), qint64(skipped.size())) && channel.read(count));
        skipped.resize(count * sizeof(DescribedPicture));
        QVERIFY(channel.read(skipped.data(), qint64(skipped.size())));

        // The third field of the decode request is 256 << 20, that is 268435456.
        QVERIFY(channel.write(Request::Decode) && channel.write(quint32(0)) &&
                channel.write(quint64(256) << 20));
        // Instead of a status, the read fails because the channel closed, and the helper must be
        // reported as ended over its cap within 60 s.
        QVERIFY(!channel.read(status));
        QCOMPARE(channel.failure(), HeifHelperChannel::Failure::Closed);
        QVERIFY(helper->endedOverCap(QDeadlineTimer(60s)));
    }

    void missingHelperIsNamed()
    {
        const QString file = test::writeFixture(dir_, QStringLiteral("b.heic"), kHeicStart);
        LocalFileSystem files(dir_.path(), dir_.path());
        WorkerPool workers;
        ImageFileLoader loader(files, workers, {dir_.filePath(QStringLiteral("no-such-helper"))});
        const PictureLoadResult result = loader.load(file, QSize(32, 32));
        QVERIFY(std::holds_alternative<PictureLoadError>(result));
        // The refusal names the format, HEIC, and the helper, tavro-heif.
        QCOMPARE(std::get<PictureLoadError>(result).reason,
                 load_error::decoderMissing(QStringLiteral("HEIC"), QStringLiteral("tavro-heif")));
    }

    // A decode ahead that nobody waits for any more ends its helper, long before its
    // clock would.
    void cancelledDecodeKillsItsHelper()
    {
        qputenv("TAVRO_MISBEHAVIOUR", "stalls");
        const QString file = test::writeFixture(dir_, QStringLiteral("c.heic"), kHeicStart);
        LocalFileSystem files(dir_.path(), dir_.path());
        WorkerPool workers;
        // A stalling helper with a ten-minute deadline, so only the cancellation can end it within
        // the 20 s waits.
        ImageFileLoader loader(files, workers, {TAVRO_MISBEHAVING_HEIF_HELPER, 10min});
        // Clears the file of helpers from earlier tests.
        startedHelpers();
        loader.prefetch({file}, QSize(32, 32));
        QTRY_VERIFY_WITH_TIMEOUT(QFile(pidsFile()).size() > 0, 20000);
        const QList<qint64> helpers = startedHelpers();
        QCOMPARE(helpers.size(), 1);
        QVERIFY(running(helpers.first()));
        loader.cancelPrefetch();
        QTRY_VERIFY_WITH_TIMEOUT(!running(helpers.first()), 20000);
    }
};

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(HeifHelperTest)
#include "heif_helper_test.moc"
