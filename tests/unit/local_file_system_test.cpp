#include "services/local_file_system.h"
#include "support/fixture_files.h"
#include "without_blocking.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tavro;

namespace {

// While alive, files this process writes may not grow past `bytes`: the disk looks
// full to it (the write fails, as on a full disk, with "file too large").
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class LocalFileSystemTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString fifo_;

    QString write(const QString& name, const QByteArray& bytes)
    {
        return tavro::test::writeFixture(dir_, name, bytes);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        write("photo.jpg", "jpeg");
        write("Notes.JPG", "jpeg");
        write("readme.txt", "text");
        fifo_ = dir_.filePath("b-fifo.jpg");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
        QVERIFY(QFile::link(fifo_, dir_.filePath("link-to-fifo.jpg")));
        QVERIFY(QFile::link(dir_.filePath("photo.jpg"), dir_.filePath("link-to-photo.jpg")));
        QVERIFY(QFile::link(dir_.filePath("gone.jpg"), dir_.filePath("dangling.jpg")));
        QVERIFY(QDir(dir_.path()).mkdir("folder.jpg"));
    }

    void listsRegularFilesOnly()
    {
        LocalFileSystem files(dir_.path(), dir_.path());
        const auto names = files.files(dir_.path(), {"*.jpg", "*.bmp"});
        QVERIFY(names);
        QCOMPARE(*names, QStringList({"link-to-photo.jpg", "Notes.JPG", "photo.jpg"}));
    }

    void readsNoPipe()
    {
        LocalFileSystem files(dir_.path(), dir_.path());
        for (const QString name : {"b-fifo.jpg", "link-to-fifo.jpg"}) {
            std::optional<QByteArray> bytes = QByteArray("not read");
            QVERIFY2(returnsWithoutBlocking(fifo_, [&] { bytes = files.readAll(name); }),
                     qPrintable(name));
            QVERIFY2(!bytes, qPrintable(name));
        }
        QCOMPARE(files.readAll("link-to-photo.jpg"), QByteArray("jpeg"));
    }

    // Both ways: the bytes at once, and streamed into the device by a writer (a PDF).
    void writesAtomically_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("sizeLimit"); // 0: none
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<bool>("writerGivesUp"); // half way, streamed
        QTest::addColumn<QString>("reason");     // empty: the write succeeds
        const QByteArray settings = QByteArray("\"上余白；720\",\"横間隔；120\"\r\n").repeated(40);
        for (const bool streamed : {false, true}) {
            const QByteArray how = streamed ? ", streamed" : "";
            QTest::newRow("whole file" + how)
                << "settings.ini" << settings << qint64(0) << streamed << false << QString();
            QTest::newRow("empty file" + how)
                << "settings.ini" << QByteArray() << qint64(0) << streamed << false << QString();
            QTest::newRow("disk full part way" + how)
                << "settings.ini" << settings << qint64(100) << streamed << false
                << "ファイルが大きすぎます。";
            QTest::newRow("disk full at once" + how)
                << "settings.ini" << settings << qint64(1) << streamed << false
                << "ファイルが大きすぎます。";
            QTest::newRow("no such folder" + how)
                << "missing/settings.ini" << settings << qint64(0) << streamed << false
                << "保存先のフォルダーがありません。";
        }
        QTest::newRow("the writer gives up, streamed")
            << "settings.ini" << settings << qint64(0) << true << true << QString();
    }

    void writesAtomically()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, sizeLimit);
        QFETCH(bool, streamed);
        QFETCH(bool, writerGivesUp);
        QFETCH(QString, reason);
        const QString path = dir_.filePath(name);
        const bool folderMissing = name.startsWith("missing/");
        const QByteArray before = "old settings";
        if (!folderMissing)
            write(name, before);

        LocalFileSystem files(dir_.path(), dir_.path());
        QString error;
        bool written = false;
        {
            std::optional<FileSizeLimit> limit;
            if (sizeLimit > 0)
                limit.emplace(rlim_t(sizeLimit));
            const auto writer = [&](QIODevice& device) {
                const qint64 part = writerGivesUp ? bytes.size() / 2 : bytes.size();
                return device.write(bytes.left(part)) == part && !writerGivesUp;
            };
            written = streamed ? files.writeStreamAtomically(name, writer, &error)
                               : files.writeAtomically(name, bytes, &error);
        }
        QCOMPARE(written, reason.isEmpty() && !writerGivesUp);
        if (writerGivesUp) {
            // The writer's own reason is its to tell.
            QCOMPARE(error, QString());
            QCOMPARE(contents(path), before);
        } else if (written) {
            QCOMPARE(contents(path), bytes);
        } else {
            QVERIFY2(error.startsWith(reason), qPrintable(error));
            // The system's words follow in parentheses; the old file stays whole.
            QVERIFY2(error.endsWith(QStringLiteral("）")), qPrintable(error));
            QCOMPARE(contents(path), folderMissing ? QByteArray("(missing)") : before);
        }
        // No temporary file is left behind.
        QCOMPARE(QDir(dir_.path()).entryList({"settings.ini.*"}, QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(LocalFileSystemTest)
#include "local_file_system_test.moc"
