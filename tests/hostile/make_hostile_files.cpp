// Writes the hostile files into a folder, or with --small the small well-formed ones,
// with --photos photo-like ones of 12 megapixels, with --names small ones named in
// Latin-1 and Shift_JIS, with --heif HEIC and AVIF ones (exit 3 when heif-enc is missing):
//   make_hostile_files [--small|--photos|--names|--heif] FOLDER
#include "hostile_files.h"
#include "support/heif_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <fcntl.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    const QString kind = args.size() == 2 ? args.first() : QString();
    if (args.isEmpty() || args.size() > 2 ||
        !(kind.isEmpty() || kind == u"--small" || kind == u"--photos" || kind == u"--names" ||
          kind == u"--heif")) {
        err << "usage: make_hostile_files [--small|--photos|--names|--heif] FOLDER\n";
        return 2;
    }
    const QDir folder(args.last());
    if (!folder.mkpath(QStringLiteral("."))) {
        err << "cannot make " << folder.path() << "\n";
        return 1;
    }
    if (kind == u"--heif" && !tavro::test::heifEncoderAvailable()) {
        err << tavro::test::heifEncoderMissing() << "\n";
        return 3;
    }
    const auto files = kind == u"--small"    ? tavro::test::smallPictures()
                       : kind == u"--photos" ? tavro::test::photos()
                       : kind == u"--names"  ? tavro::test::oddlyNamedPictures()
                       : kind == u"--heif"   ? tavro::test::heifFiles()
                                             : tavro::test::hostileFiles();
    for (const tavro::test::HostileFile& file : files) {
        // A name that is not UTF-8 is written by its bytes, which QFile cannot name.
        const QByteArray path = file.systemName.isEmpty()
                                    ? QFile::encodeName(folder.filePath(file.name))
                                    : QFile::encodeName(folder.path()) + '/' + file.systemName;
        const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QFile out;
        if (descriptor < 0 || !out.open(descriptor, QIODevice::WriteOnly, QFile::AutoCloseHandle) ||
            out.write(file.bytes) != file.bytes.size() || !out.flush()) {
            err << "cannot write " << QString::fromLocal8Bit(path) << "\n";
            return 1;
        }
    }
    return 0;
}
