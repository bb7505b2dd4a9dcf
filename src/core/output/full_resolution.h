#pragma once

#include <QImage>
#include <QString>

namespace tavro {

class Application;
class Picture;

// A picture at its own pixel size, as exports and the clipboard hand it on: a photo
// decoded afresh from its file (upright), never the small copy its tile keeps; a
// metafile played at its natural size; a picture held in memory as it is.
struct FullResolution
{
    QImage image;    // null when `problem` says why
    QString problem; // for the user
};

// Every full-resolution need of the output commands comes through here. Callable from
// any thread.
FullResolution fullResolution(Application& app, const Picture& picture);

} // namespace tavro
