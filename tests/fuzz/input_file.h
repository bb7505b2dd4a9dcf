#pragma once

// The fuzz targets that read a file as the program does: each input is written to one
// file in a folder of the run's own, over the last.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace tavro::fuzz {

// The path of the file now holding `data`; a write that fails stops the run.
QString writeInputFile(const uint8_t* data, size_t size);

} // namespace tavro::fuzz
