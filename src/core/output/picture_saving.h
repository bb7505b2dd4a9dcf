#pragma once

#include "output/full_resolution.h"

#include <QString>

#include <functional>

namespace tavro {

class Application;

struct SaveOutcome
{
    bool saved = false;
    // Set when the picture itself could not be had (its file no longer decodes); a
    // failed write leaves it empty.
    QString pictureProblem;
    // Why the file could not be written, for the user, when the place was at fault (a
    // full disk, a read-only place, a refused permission) rather than the name.
    QString writeProblem;
};

// Makes the picture with `produce`, encodes it as the name of `path` asks and writes it
// all or nothing: a failed save leaves an older file of that name whole and no part of
// the new one behind. Runs away from the user-interface thread with a progress message
// when it takes long, so `produce` must not touch the windows' state.
SaveOutcome savePictureFile(Application& app, const std::function<FullResolution()>& produce,
                            const QString& path);

} // namespace tavro
