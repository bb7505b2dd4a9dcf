// The metafile player: any bytes are parsed, and whatever parses is drawn at two sizes.
#include "peak_memory.h"
#include "qt_for_fuzzing.h"

#include "codecs/wmf/wmf_document.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tavro::fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const tavro::fuzz::PeakMemoryCheck check;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto document = tavro::wmf::WmfDocument::parse(bytes);
    if (!document)
        return 0;
    // A tile's size, and a screen's size within the natural one.
    document->toImage(QSize(48, 36));
    document->toImage(document->naturalSize().boundedTo(QSize(640, 480)));
    return 0;
}
