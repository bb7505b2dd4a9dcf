#pragma once

#include "base/colour.h"
#include "base/picture.h"
#include "text/fonts.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace tavro {

// How a label on the sheet looks and what it says: a tile's caption, the album title,
// the caption template that new captions copy.
struct LabelLook
{
    QRectF box; // twips, on the sheet
    bool visible = false;
    QString text;
    FontSpec font;
    Colour backColour = 0;
    Colour foreColour = 0;
    bool opaque = true; // else see-through
    bool bordered = false;
    bool sizedToText = false;

    bool operator==(const LabelLook&) const = default;
};

// Where a tile's picture came from, so that it is found again when the collage opens.
struct PhotoFile
{
    QString absolutePath;
    QString relativePath;  // to the collage file's folder; empty when never saved
    qint64 size = -1;      // bytes; -1 unknown
    qint64 modifiedMs = 0; // since the epoch, UTC
    QSize naturalSize;

    bool operator==(const PhotoFile&) const = default;
};

struct CollageTile
{
    int number = 0;
    QRectF box;
    bool visible = true;
    bool stretch = true;
    bool framed = false;
    int z = 0;       // stacking place among the sheet's elements
    Picture picture; // at the size the sheet shows it; shared, never decoded again
    PhotoFile photo;

    bool operator==(const CollageTile&) const = default;
};

struct CollageCaption
{
    int number = 0;
    int z = 0;
    LabelLook look;

    bool operator==(const CollageCaption&) const = default;
};

// Everything that makes a collage look as it does, apart from the windows that show it:
// the tiles by number (gaps kept), their captions, the album title, the sheet and the
// options that place the next tiles. Copies share the tiles' pictures, so a copy is a
// cheap snapshot (undo keeps these).
struct Collage
{
    // The sheet: its place in the window (dragging scrolls it), size and colours.
    QRectF sheet;
    Colour sheetColour = 0;
    Colour windowColour = 0;
    Colour stripColour = 0; // the main window's strip that takes each background pick
    Colour viewerColour = 0;

    std::vector<CollageTile> tiles;       // by number, ascending
    std::vector<CollageCaption> captions; // by number, ascending
    LabelLook title;
    int titleZ = 0;
    bool titleShown = false;

    // What new tiles and captions copy.
    bool tileFramed = false;
    LabelLook captionTemplate;

    // Options and counters of the main window.
    QString cellWidth; // the texts of the cell size boxes
    QString cellHeight;
    int captionKind = 0; // labelno
    int spacingMode = 0; // kankaku
    int maxid = 0;
    double rowLimit = 0;     // sw
    double lowestBottom = 0; // maxtop
    double albumWidth = 0;   // sheetw, sheeth: the album's size, once made
    double albumHeight = 0;
    std::map<QString, int> menuTicks; // menu array → its ticked item; -1 none

    bool operator==(const Collage&) const = default;
};

// The menu arrays whose tick belongs to the collage (caption kind and look, sizes,
// width, spacing, frames).
const std::vector<QString>& collageMenuArrays();

// Tile and caption numbers are 1..32767 (16-bit indexes).
inline constexpr int MaxCollageTiles = 32767;

} // namespace tavro
