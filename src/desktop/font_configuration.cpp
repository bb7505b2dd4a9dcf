#include "font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace tavro::desktop {

FontConfigurationReader::FontConfigurationReader()
{
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: the toolkit reads the configuration when it needs it.
    }
}

void FontConfigurationReader::join()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace tavro::desktop
