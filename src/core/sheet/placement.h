#pragma once

namespace tavro {

class Application;
class ImageElement;
class Picture;

// "選択決定": every selected file of the file list becomes a tile on the sheet.
void placeSelectedFiles(Application& app);

// Sizes the main window's preview for a picture and shows it stretched.
void applyPreviewFit(ImageElement& preview, const Picture& picture);

} // namespace tavro
