#pragma once

#include <QStringList>

class QPagedPaintDevice;

namespace tavro {

class Application;

// Paints the sheet as it stands onto the pages of `device` (a PDF writer or a printer,
// set up with its paper, margins and resolution): laid out by `planPages` in the
// printable area, the page number at each page's foot when `pageNumbers`. Each photo is
// decoded for the print at the pixels it takes there at `pictureDotsPerInch` (0: the
// device's resolution), through the picture store, and
// let go once drawn; captions, the title and frames are vector text and lines; the
// sheet's colour fills each page. Returns the files that could not be decoded, each
// once: their tiles' own pictures stand in for them. Reads the windows' state without
// changing it.
QStringList paintSheetPages(Application& app, QPagedPaintDevice& device, bool pageNumbers,
                            int pictureDotsPerInch = 0);

// Whether the sheet holds a tile to print.
bool sheetHasTiles(Application& app);

} // namespace tavro
