#pragma once

namespace tavro {

class Application;

// "保存（組写真Bmp形式）": the sheet as the window shows it, at most twice the screen
// height less 1000 twips tall, into a picture file.
void exportSheet(Application& app);
// "保存（一枚画像BMP形式）": the viewer's picture at its own pixel size (a photo at its
// file's full resolution) into a picture file.
void exportViewerPicture(Application& app);

} // namespace tavro
