/*
 * Checks LocalFileSystem against real folders. Listing keeps regular files and links to them, and
 * drops pipes, dangling links and folders. Names that are not UTF-8 can be listed, read and mapped
 * back to their bytes. Files that cannot be named apart or opened are counted with a reason.
 * Reading a pipe returns at once with nothing. An atomic write either replaces the whole file or
 * keeps the old one and gives a reason. initTestCase fills the shared folder once, and the write
 * tests rewrite their own files in it, with FileSizeLimit making the disk look full.
 */
#include "services/local_file_system.h"
#include "support/fixture_files.h"
#include "without_blocking.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

using namespace tavro;

namespace {

// While alive, files this process writes may not grow past `bytes`: the disk looks
// full to it (the write fails, as on a full disk, with "file too large").
class FileSizeLimit
{
public:
    // Takes effect at construction and is undone by the destructor, so a std::optional holding one
    // covers only the calls made inside its block.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Saved first so that the destructor can put back both the soft and the hard limit exactly
        // as they were.
        getrlimit(RLIMIT_FSIZE, &previous_);
        // SIGXFSZ ends the process by default when a write passes the limit; with it ignored, the
        // write fails with EFBIG instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops; the hard limit stays as it was, so the old soft limit can be
        // restored without privilege.
        const rlimit limit{bytes, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the handler, so no write between the two can raise SIGXFSZ with
    // the default action back in place.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    // The limits read at construction, written back on destruction.
    rlimit previous_{};
    // The SIGXFSZ handler that was in place before, restored on destruction.
    void (*previousHandler_)(int) = nullptr;
};

// Writes a file by the bytes of its path, which need not be UTF-8.
void writeBySystemName(const QByteArray& path, const QByteArray& bytes)
{
    // Passes the bytes straight to the system, so a name invalid in the locale's encoding is still
    // created; O_TRUNC makes a second write replace the content.
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(descriptor >= 0);
    // A short write fails the test, so the fixture file always holds every byte asked for.
    QCOMPARE(::write(descriptor, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(descriptor);
}

// Gives "(missing)" when the file cannot be opened, so a file that was never written compares
// unequal to any expected content, even an empty one.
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
    // Path of the named pipe made in initTestCase, which readsNoPipe needs to unblock or watch.
    QString fifo_;

    // Writes a fixture into the shared folder and returns its full path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        return tavro::test::writeFixture(dir_, name, bytes);
    }

private slots:
    // Each entry is a case that listing must keep or drop: two matching files whose extensions
    // differ in case, a non-matching text file, a pipe, links to the pipe, to a file and to
    // nothing (gone.jpg is never made), and a folder with a picture's name.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        write("photo.jpg", "jpeg");
        write("Notes.JPG", "jpeg");
        write("readme.txt", "text");
        fifo_ = dir_.filePath("b-fifo.jpg");
        // The pipe is named like a picture so that only its file type, not its name, can keep it
        // out of a listing.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
        QVERIFY(QFile::link(fifo_, dir_.filePath("link-to-fifo.jpg")));
        QVERIFY(QFile::link(dir_.filePath("photo.jpg"), dir_.filePath("link-to-photo.jpg")));
        QVERIFY(QFile::link(dir_.filePath("gone.jpg"), dir_.filePath("dangling.jpg")));
        // Also used by writesAtomically as a target that cannot be written because a folder holds
        // the name.
        QVERIFY(QDir(dir_.path()).mkdir("folder.jpg"));
    }

    void listsRegularFilesOnly()
    {
        // Both paths are the test folder.
        LocalFileSystem files(dir_.path(), dir_.path());
        // The list comes back sorted with case ignored, "Notes.JPG" between the two lower-case
        // names, and "*.jpg" matches the upper-case extension too.
        const auto names = files.files(dir_.path(), {"*.jpg", "*.bmp"});
        // The result is optional; an empty one would mean the folder could not be read at all.
        QVERIFY(names);
        QCOMPARE(*names, QStringList({"link-to-photo.jpg", "Notes.JPG", "photo.jpg"}));
    }

    // Names that are not UTF-8 are listed as they read and found again by their bytes.
    void namesInOtherEncodings_data()
    {
        QTest::addColumn<QByteArray>("folder"); // below the test's folder, as the system has it
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shownFolder");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("latin-1") << QByteArray("latin") << QByteArray("caf\xe9.jpg") << "latin"
                                 << QStringLiteral("café.jpg");
        QTest::newRow("shift_jis") << QByteArray("sjis") << QByteArray("\x93\xfa\x96\x7b.jpg")
                                   << "sjis" << QStringLiteral("日本.jpg");
        QTest::newRow("in a folder named in latin-1")
            << QByteArray("\xe9t\xe9") << QByteArray("photo.jpg") << QStringLiteral("été")
            << "photo.jpg";
    }
    void namesInOtherEncodings()
    {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, name);
        QFETCH(QString, shownFolder);
        QFETCH(QString, shownName);
        // A fresh root, so that the one folder made here is the only entry listed.
        QTemporaryDir root;
        const QByteArray rootBytes = QFile::encodeName(root.path());
        // Made from raw bytes because the folder's own name may be invalid UTF-8.
        QCOMPARE(::mkdir((rootBytes + '/' + folder).constData(), 0755), 0);
        writeBySystemName(rootBytes + '/' + folder + '/' + name, "real bytes");

        LocalFileSystem files(root.path(), root.path());
        // The folder is listed under its decoded name, which the following calls then use as its
        // path.
        QCOMPARE(files.subfolders(root.path()), QStringList{shownFolder});
        const QString folderPath = root.filePath(shownFolder);
        QVERIFY(files.isDirectory(folderPath));
        UnlistedFiles unlisted;
        // Nothing clashes here, so the counter of unlisted files stays at zero.
        QCOMPARE(files.files(folderPath, {"*.jpg"}, &unlisted), QStringList{shownName});
        QCOMPARE(unlisted.count, 0);
        const QString path = folderPath + u'/' + shownName;
        QCOMPARE(files.readAll(path), QByteArray("real bytes"));
        // Ten is the length of "real bytes".
        QCOMPARE(files.size(path), qint64(10));
        QVERIFY(files.lastModified(path));
        // The round trip: the shown path maps back to exactly the bytes the file was created
        // under.
        QCOMPARE(files.systemPath(path), rootBytes + '/' + folder + '/' + name);
    }

    // What cannot be named apart or opened by its path is counted, with the reason.
    void unlistableFilesAreCounted()
    {
        QTemporaryDir root;
        const QByteArray rootBytes = QFile::encodeName(root.path());
        // In UTF-8 these bytes read as "café".
        writeBySystemName(rootBytes + "/caf\xc3\xa9.jpg", "utf-8");
        // These bytes read as "café" only in Latin-1; the test expects both files to show under
        // one name, so one of them cannot be listed.
        writeBySystemName(rootBytes + "/caf\xe9.jpg", "latin-1");
        // Folders nested until the path of a file in the deepest is past what the system
        // opens, the folder's own still short of it.
        std::vector<int> folders = {::open(rootBytes.constData(), O_RDONLY | O_DIRECTORY)};
        // The byte path of the deepest folder, grown in step with the handles.
        QByteArray deepest = rootBytes;
        // A 200-byte folder name.
        const QByteArray step(200, 'd');
        // Stops before the next folder's path would reach PATH_MAX less 40. With a PATH_MAX of
        // 4096 and a 20-byte root, this makes twenty folders and a 4040-byte path; the 64-byte
        // file name below then brings the file's path to 4105.
        while (deepest.size() + 1 + step.size() < PATH_MAX - 40) {
            // Created relative to the last handle, so no call ever passes the long path itself.
            QCOMPARE(::mkdirat(folders.back(), step.constData(), 0755), 0);
            // Each handle stays open, because the guard below removes the folders through them.
            folders.push_back(::openat(folders.back(), step.constData(), O_RDONLY | O_DIRECTORY));
            deepest += '/' + step;
        }
        // 60 letters plus ".jpg", 64 bytes.
        const QByteArray longName = QByteArray(60, 'x') + ".jpg";
        const int file = ::openat(folders.back(), longName.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(file >= 0);
        ::close(file);
        // Taken down by their handles: the temporary folder cannot reach so deep by path.
        const auto removeNested = qScopeGuard([&] {
            ::unlinkat(folders.back(), longName.constData(), 0);
            // Walks from the deepest folder up: a folder can only be removed once it is empty, and
            // only through its parent's handle. The root's handle is closed last, outside the
            // loop.
            for (std::size_t i = folders.size() - 1; i > 0; --i) {
                ::close(folders[i]);
                ::unlinkat(folders[i - 1], step.constData(), AT_REMOVEDIR);
            }
            ::close(folders.front());
        });

        LocalFileSystem files(root.path(), root.path());
        UnlistedFiles unlisted;
        // The UTF-8 file wins the name, as the content read next shows; the Latin-1 one is counted
        // instead.
        QCOMPARE(files.files(root.path(), {"*.jpg"}, &unlisted), QStringList{"café.jpg"});
        QCOMPARE(files.readAll(root.filePath("café.jpg")), QByteArray("utf-8"));
        QCOMPARE(unlisted.count, 1);
        QCOMPARE(unlisted.reasons, QStringList{"ほかのファイルと同じ名前に読めます。"});
        const QString deepFolder = QFile::decodeName(deepest);
        // The same counter is passed again, and it ends at one rather than two, so each call
        // starts the count and reasons afresh.
        QCOMPARE(files.files(deepFolder, {"*.jpg"}, &unlisted), QStringList());
        QCOMPARE(unlisted.count, 1);
        QCOMPARE(unlisted.reasons, QStringList{"パスが長すぎます。"});
    }

    // A read must not wait for a writer on a pipe, whether it is opened directly or through a
    // link.
    void readsNoPipe()
    {
        LocalFileSystem files(dir_.path(), dir_.path());
        for (const QString name : {"b-fifo.jpg", "link-to-fifo.jpg"}) {
            // Starts holding a value, so a result of nullopt is seen as a change.
            std::optional<QByteArray> bytes = QByteArray("not read");
            // Names are relative and resolve against the folder the object was made with.
            QVERIFY2(returnsWithoutBlocking(fifo_, [&] { bytes = files.readAll(name); }),
                     qPrintable(name));
            QVERIFY2(!bytes, qPrintable(name));
        }
        // A link to a regular file is still followed and read.
        QCOMPARE(files.readAll("link-to-photo.jpg"), QByteArray("jpeg"));
    }

    void writesAtomically_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // The limit applies only to the write under test.
        QTest::addColumn<qint64>("sizeLimit"); // 0: none
        QTest::addColumn<QString>("reason");   // empty: the write succeeds
        QTest::addColumn<bool>("nameAtFault");
        // The same line forty times, well past the 100 bytes of the part-way row.
        const QByteArray settings = QByteArray("\"上余白；720\",\"横間隔；120\"\r\n").repeated(40);
        QTest::newRow("whole file")
            << "settings.ini" << settings << qint64(0) << QString() << false;
        QTest::newRow("empty file")
            << "settings.ini" << QByteArray() << qint64(0) << QString() << false;
        QTest::newRow("disk full part way")
            << "settings.ini" << settings << qint64(100) << "ファイルが大きすぎます。" << false;
        // A limit of one byte fails the first write of all.
        QTest::newRow("disk full at once")
            << "settings.ini" << settings << qint64(1) << "ファイルが大きすぎます。" << false;
        // nameAtFault marks the rows where the error blames the target name rather than the disk.
        QTest::newRow("no such folder") << "missing/settings.ini" << settings << qint64(0)
                                        << "保存先のフォルダーがありません。" << true;
        QTest::newRow("a folder of that name")
            << "folder.jpg" << settings << qint64(0) << "書き込みに失敗しました。" << true;
    }

    void writesAtomically()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, sizeLimit);
        QFETCH(QString, reason);
        QFETCH(bool, nameAtFault);
        const QString path = dir_.filePath(name);
        const bool folderMissing = name.startsWith("missing/");
        // Checked before any write, because a folder target must not be overwritten with old
        // content.
        const bool isFolder = QFileInfo(path).isDir();
        const QByteArray before = "old settings";
        // Gives a file to replace, except where no file can stand at that path.
        if (!folderMissing && !isFolder)
            write(name, before);

        LocalFileSystem files(dir_.path(), dir_.path());
        QString error;
        bool blamesName = false;
        bool written = false;
        {
            // Scoped to the write alone, so the checks below and the next row run without the
            // limit.
            std::optional<FileSizeLimit> limit;
            if (sizeLimit > 0)
                limit.emplace(rlim_t(sizeLimit));
            written = files.writeAtomically(name, bytes, &error, &blamesName);
        }
        // A row succeeds exactly when it gives no reason.
        QCOMPARE(written, reason.isEmpty());
        if (written) {
            QCOMPARE(contents(path), bytes);
        } else {
            // The reason comes first, then the system's words in full-width parentheses.
            QVERIFY2(error.startsWith(reason), qPrintable(error));
            // The system's words follow in parentheses; the old file stays whole.
            QVERIFY2(error.endsWith(QStringLiteral("）")), qPrintable(error));
            QCOMPARE(blamesName, nameAtFault);
            // A folder has no content to compare; otherwise the old file must stay whole, or stay
            // absent if its folder never existed.
            if (!isFolder)
                QCOMPARE(contents(path), folderMissing ? QByteArray("(missing)") : before);
        }
        // No temporary file is left behind.
        QCOMPARE(QDir(dir_.path()).entryList({"settings.ini.*"}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // A file written as it is made: the pieces in order, or, when the maker gives up or
    // the disk fills, nothing but the old file, and the maker told to stop.
    void writesAsMade_data()
    {
        // Fewer than ten means the maker gives up after that many pieces.
        QTest::addColumn<int>("piecesMade"); // of ten; fewer: the maker gives up
        QTest::addColumn<qint64>("sizeLimit");
        QTest::addColumn<QString>("reason"); // empty: the write succeeds
        QTest::newRow("every piece") << 10 << qint64(0) << QString();
        QTest::newRow("maker gives up") << 4 << qint64(0) << "書き込みに失敗しました。";
        QTest::newRow("disk full part way") << 10 << qint64(150) << "ファイルが大きすぎます。";
    }

    void writesAsMade()
    {
        QFETCH(int, piecesMade);
        QFETCH(qint64, sizeLimit);
        QFETCH(QString, reason);
        // One piece is 64 bytes, so a full file is 640.
        const QByteArray piece = QByteArray("0123456789abcdef").repeated(4);
        // Rewritten for each row, so every row starts from the same old picture.
        write("picture.bmp", "old picture");
        LocalFileSystem files(dir_.path(), dir_.path());
        QString error;
        bool written = false;
        int piecesAccepted = 0;
        {
            std::optional<FileSizeLimit> limit;
            if (sizeLimit > 0)
                limit.emplace(rlim_t(sizeLimit));
            // The maker sends its pieces through the sink and reports whether it finished; a false
            // from either side abandons the write.
            written = files.writeAtomicallyAsMade(
                "picture.bmp",
                [&](const FilePieceSink& sink) {
                    for (int i = 0; i < piecesMade; ++i) {
                        // A false sink means the write has failed, so the maker stops at once.
                        if (!sink(piece.constData(), piece.size()))
                            return false;
                        ++piecesAccepted;
                    }
                    // True only when all ten pieces were made; giving up makes the whole write
                    // fail.
                    return piecesMade == 10;
                },
                &error);
        }
        QCOMPARE(written, reason.isEmpty());
        // Either all 640 new bytes are there or the old picture is, never a mix.
        QCOMPARE(contents(dir_.filePath("picture.bmp")),
                 written ? piece.repeated(10) : QByteArray("old picture"));
        if (!written)
            QVERIFY2(error.startsWith(reason), qPrintable(error));
        // With a 150-byte limit, two pieces (128 bytes) fit but a third (192) does not, so the
        // sink must refuse it.
        if (sizeLimit > 0)
            QVERIFY(piecesAccepted * piece.size() <= sizeLimit);
        // Any file named "picture.bmp." plus a suffix, hidden ones included, would be a left-over
        // temporary file.
        QCOMPARE(QDir(dir_.path()).entryList({"picture.bmp.*"}, QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(LocalFileSystemTest)
#include "local_file_system_test.moc"
