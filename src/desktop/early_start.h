#pragma once

#include <QByteArray>

#include <thread>

namespace tavro::desktop {

// What the main window's first frame needs and the window system connection does not,
// done on a thread of its own while `QApplication` connects: the window system's
// library and its own libraries loaded (the toolkit loads its plugin on top of them),
// the system's font configuration read (its files take milliseconds to parse), the
// built-in preview picture decoded. `join` before the first font is used, so that the
// toolkit never reads the configuration a second time beside it.
class EarlyStart
{
public:
    // `windowSystems`: the toolkit's platform list, as QT_QPA_PLATFORM holds it.
    explicit EarlyStart(const QByteArray& windowSystems);
    ~EarlyStart() { join(); }
    EarlyStart(const EarlyStart&) = delete;
    EarlyStart& operator=(const EarlyStart&) = delete;

    void join();

private:
    std::thread thread_;
};

} // namespace tavro::desktop
