// The HEIF loader alone on a file (HEIC, HEIF, AVIF), as placement uses it: decoded at a
// tile's size, from the thumbnail when the file has one large enough, within the
// program's budget.
#include "peak_memory.h"
#include "qt_for_fuzzing.h"

#include "codecs/heif_picture_file.h"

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
    if (!file.open(QIODevice::ReadOnly))
        std::abort();

    const tavro::fuzz::PeakMemoryCheck check;
    tavro::DecodeBudget budget(tavro::kDecodesInFlightBytes);
    tavro::loadHeifPicture(file, inputPath(), QSize(320, 240), budget);
    // The same file whole, as an export takes it.
    tavro::loadHeifPicture(file, inputPath(), QSize(), budget);
    return 0;
}
