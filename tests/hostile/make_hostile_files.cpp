// Writes the hostile files into a folder, or with --small the small well-formed ones:
//   make_hostile_files [--small] FOLDER
#include "hostile_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    const bool small = !args.isEmpty() && args.first() == QStringLiteral("--small");
    if (args.size() != (small ? 2 : 1)) {
        err << "usage: make_hostile_files [--small] FOLDER\n";
        return 2;
    }
    const QDir folder(args.last());
    if (!folder.mkpath(QStringLiteral("."))) {
        err << "cannot make " << folder.path() << "\n";
        return 1;
    }
    const auto files = small ? tavro::test::smallPictures() : tavro::test::hostileFiles();
    for (const tavro::test::HostileFile& file : files) {
        QFile out(folder.filePath(file.name));
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size() ||
            !out.flush()) {
            err << "cannot write " << out.fileName() << "\n";
            return 1;
        }
    }
    return 0;
}
