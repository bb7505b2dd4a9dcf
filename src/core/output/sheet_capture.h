#pragma once

#include "output/capture_plan.h"

#include <QImage>

namespace tavro {

class Application;
class SheetWindow;

// The sheet as the sheet window shows it, copied into the album surface `Form5.Picture1`
// as its picture (24-bit, one screen pixel a pixel, source "album"). Painted by the
// sheet renderer, never read from the screen, so nothing lying over the window gets in;
// a point the window would not show takes the window's back colour. A full-screen copy
// leaves the sheet at (0, 0). False when pending events closed the program meanwhile.
// Throws PlatformError when there is nothing to copy into (a window too small).
bool captureSheet(Application& app, CaptureVariant variant);

// The top rows of the album of `plan`, as wide as the album, down to the last one that
// shows anything of `sheet`; `back` where the window shows no sheet.
QImage renderCapturedRows(const SheetWindow& sheet, const CapturePlan& plan, QRgb back);

} // namespace tavro
