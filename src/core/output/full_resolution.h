#pragma once

#include <QImage>
#include <QString>

namespace tavro {

class Application;
class Picture;

// A picture at its own pixel size, as exports and the clipboard hand it on: a photo
// decoded from its file (upright) by the picture store, never the small copy its tile
// keeps; a metafile played at its natural size; a picture held in memory as it is.
struct FullResolution
{
    QImage image;    // null when `problem` says why
    QString problem; // for the user
};

// Every full-resolution need of the output commands comes through here. Callable from
// any thread (a slow step with progress).
FullResolution fullResolution(Application& app, const Picture& picture);

} // namespace tavro
