#pragma once

namespace tavro {

class Application;
class ImageElement;
class Picture;

// "選択決定": every file selected in the file list becomes a tile on the sheet, in list
// order. A file that cannot be loaded is reported by name and passed over; a cell size
// that is not a positive number stops the run before its tile.
void placeSelectedFiles(Application& app);

// Sizes the main window's preview for a picture and shows it stretched.
void applyPreviewFit(ImageElement& preview, const Picture& picture);

} // namespace tavro
