// The picture loader as placement uses it, on a file: JPEG, BMP, ICO and GIF (and
// whatever else the bytes turn out to be), decoded at a tile's size.
#include "peak_memory.h"
#include "qt_for_fuzzing.h"

#include "codecs/image_file_loader.h"
#include "services/local_file_system.h"
#include "services/worker_pool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QString inputPath()
{
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("input"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tavro::fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile file(inputPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();

    static tavro::LocalFileSystem files(QDir::tempPath(), QDir::tempPath());
    static tavro::WorkerPool workers;
    const tavro::fuzz::PeakMemoryCheck check;
    tavro::ImageFileLoader loader(files, workers);
    loader.load(inputPath(), QSize(320, 240));
    return 0;
}
