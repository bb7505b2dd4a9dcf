// The settings file reader: any bytes are read or refused.
#include "session/settings_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavro::parseSettingsFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
