#pragma once

#include <thread>

namespace tavro::desktop {

// Reads the system's font configuration (its files take milliseconds to parse) on a
// thread of its own while the window system connection is made, instead of at the
// first text the main window measures. `join` before the first font is used, so that
// the toolkit never reads the configuration a second time beside it.
class FontConfigurationReader
{
public:
    FontConfigurationReader();
    ~FontConfigurationReader() { join(); }
    FontConfigurationReader(const FontConfigurationReader&) = delete;
    FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;

    void join();

private:
    std::thread thread_;
};

} // namespace tavro::desktop
