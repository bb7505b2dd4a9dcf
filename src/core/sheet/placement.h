#pragma once

#include <QList>
#include <QString>

namespace tavro {

class Application;
class ImageElement;
class Picture;

// A picture file to place: the folder it lies in and its name.
struct PlacementFile
{
    QString folder;
    QString name;
};

// "選択決定": every file selected in the file list becomes a tile on the sheet, in list
// order. A file that cannot be loaded is reported by name and passed over; a cell size
// that is not a positive number stops the run before its tile.
void placeSelectedFiles(Application& app);

// One placement run over `files`, in order, with everything "選択決定" brings (the
// confirmation, captions, messages and the tile limit). Pending events run after each
// tile; a run that is going on already is not joined, and nothing is placed then. Says
// whether it ran.
bool placeFiles(Application& app, const QList<PlacementFile>& files);

// Sizes the main window's preview for a picture and shows it stretched.
void applyPreviewFit(ImageElement& preview, const Picture& picture);

} // namespace tavro
