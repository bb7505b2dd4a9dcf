// The HEIF loader alone on a file (HEIC, HEIF, AVIF), as placement uses it: decoded at a
// tile's size, from the thumbnail when the file has one large enough, within the
// program's budget.
#include "input_file.h"
#include "peak_memory.h"
#include "qt_for_fuzzing.h"

#include "codecs/heif_picture_file.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tavro::fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = tavro::fuzz::writeInputFile(data, size);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();

    const tavro::fuzz::PeakMemoryCheck check;
    tavro::DecodeBudget budget(tavro::kDecodesInFlightBytes);
    tavro::loadHeifPicture(file, path, QSize(320, 240), budget);
    // The same file whole, as an export takes it.
    tavro::loadHeifPicture(file, path, QSize(), budget);
    return 0;
}
