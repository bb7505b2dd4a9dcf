// The collage file reader: any bytes are read or refused with a reason, and what is read
// is written back to the same bytes' meaning: reading the writer's output gives the
// same collage.
#include "collage/collage_file.h"
#include "qt_for_fuzzing.h"

#include <QHash>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tavro::fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavro::ReadCollage read;
    try {
        read = tavro::readCollage(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const tavro::CollageFileError&) {
        return 0;
    }
    // Pictures are written back as they were stored.
    QHash<qint64, QByteArray> stored;
    for (size_t i = 0; i < read.collage.tiles.size(); ++i)
        stored[read.collage.tiles[i].picture.image().cacheKey()] = read.storedBytes[i];
    const QByteArray written = tavro::writeCollage(
        read.collage, [&](const QImage& image) { return stored.value(image.cacheKey()); },
        read.origin);
    tavro::ReadCollage again;
    try {
        again = tavro::readCollage(written);
    } catch (const tavro::CollageFileError& error) {
        std::fprintf(stderr, "==round trip== refused: %s\n", error.what());
        std::abort();
    }
    // Pictures compare by identity; what they hold is compared by their bytes.
    for (size_t i = 0; i < again.collage.tiles.size(); ++i)
        again.collage.tiles[i].picture = read.collage.tiles[i].picture;
    if (!(again.collage == read.collage) || again.storedBytes != read.storedBytes) {
        std::fprintf(stderr, "==round trip== the collage changed\n");
        std::abort();
    }
    return 0;
}
