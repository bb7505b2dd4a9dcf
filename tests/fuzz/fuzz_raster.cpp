// The picture loader as placement uses it, on a file: JPEG, BMP, ICO and GIF (and
// whatever else the bytes turn out to be), decoded at a tile's size.
#include "input_file.h"
#include "peak_memory.h"
#include "qt_for_fuzzing.h"

#include "codecs/image_file_loader.h"
#include "services/local_file_system.h"
#include "services/worker_pool.h"

#include <QDir>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tavro::fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = tavro::fuzz::writeInputFile(data, size);
    static tavro::LocalFileSystem files(QDir::tempPath(), QDir::tempPath());
    static tavro::WorkerPool workers;
    const tavro::fuzz::PeakMemoryCheck check;
    tavro::ImageFileLoader loader(files, workers, tavro::HeifHelperOptions::besideProgram());
    loader.load(path, QSize(320, 240));
    return 0;
}
