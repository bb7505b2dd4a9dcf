#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace tavro {

class Application;
class Picture;
class ViewerWindow;

// The viewer's geometry, shared by opening, stepping, the slideshow and the commands
// that put other pictures into the viewer. The display box is `pwidth3` x `pheight3`
// of the main window with its ratio `oritu`; a fitted picture hangs from wherever
// `Image1`'s top-left corner stands.

// The picture box of display-size mode 0, 1, 3, 4 or 5 on a screen of `screen` twips:
// its own place, width and a height of 0.75 x its width. A box that would reach below
// the screen (a screen wider than 4:3) is as tall as the screen shows below its top,
// keeps 4:3 and is centred in the width it had, so a fitted picture is seen whole.
QRectF modeBox(int mode, QSizeF screen);
// Window state and picture box of display-size mode 0, 1, 3, 4 or 5.
void setModeBox(Application& app, int mode);
// Maximised window, `picture` at its natural size, centred on the screen.
void placeRealSize(Application& app, const Picture& picture, bool clearFirst);
// `Image1` centred on the screen, to the nearest twip, however far it reaches beyond it.
void centrePicture(Application& app);
// Display box := the present size of `Image1`.
void recordBox(Application& app);
// Display box := the free-size box that the last right-button resize left.
void useFreeBox(Application& app);
// The largest size (twips) with `picture`'s aspect inside the display box. Throws
// PlatformError when the picture cannot be measured.
QSizeF fittedBox(Application& app, const Picture& picture);
// `Image1` takes the largest size with `picture`'s aspect inside the display box; its
// corner stays. Throws PlatformError when the picture cannot be measured.
void fitPicture(Application& app, const Picture& picture);
// The number label stands 200 twips above the picture's corner.
void placeNumberLabel(ViewerWindow& viewer);

// A picture's natural size in its own unit, 0.01 mm: the pixel size at 96 dots per
// inch, to the nearest whole number. Empty for the empty picture.
QSize naturalSizeHimetric(const Picture& picture);
// Whether the viewer can fit the picture: it has a natural size in both directions.
bool isMeasurable(const Picture& picture);

} // namespace tavro
