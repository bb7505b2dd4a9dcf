#pragma once

#include "services/services.h"

#include <QPointF>
#include <QRect>
#include <QSizeF>

#include <vector>

namespace tavro {

// Who asks for the copy of the sheet: the album keeps the sheet's whole height; the
// sheet export stops at twice the screen height less 1000 twips.
enum class CaptureVariant
{
    Album,
    SheetExport
};

// What decides which part of the sheet the window shows, in twips.
struct CaptureScene
{
    ScreenGeometry screen;
    QSizeF window;   // outer size of the sheet window
    QSizeF inner;    // its client area
    QPointF sheetAt; // the sheet's corner in the client area
    QSizeF sheet;
};

// One pass of the copy: every album pixel of `album` takes the sheet pixel at album
// pixel + `sheetOffset` when the window, with the sheet at `sheetAt`, shows it (it lies
// in `shownSheet`, in sheet pixels), and the window's back colour otherwise.
struct CaptureBand
{
    QRect album;
    QPoint sheetOffset;
    QPointF sheetAt; // twips
    QRect shownSheet;
};

struct CapturePlan
{
    bool fullScreen = false;
    double sheetw = 0; // twips: the width and height the full-screen copy covers
    double sheeth = 0;
    QSizeF surface;                 // the album surface, twips
    QSize albumPixels;              // one screen pixel is one album pixel
    std::vector<CaptureBand> bands; // in order: a later band writes over an earlier one
};

// A window narrower than the screen gives the part of the sheet it shows, from 70 twips
// below the top of its client area, the sheet where it stands. Otherwise the sheet is
// taken in four bands, the sheet scrolled to (0, 0), (0, -(SH - 1000)), (-SW, 0) and
// (-SW, -(SH - 1000)), each point as the window shows it at that band's position.
CapturePlan planCapture(const CaptureScene& scene, CaptureVariant variant);

} // namespace tavro
