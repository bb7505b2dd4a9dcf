/*
 * Paints the sheet through renderSheet, which both the on-screen surface and renderSheetImage
 * call, and finds the element under a point with lightElementAt. All three work from the cached
 * SheetElements list, whose order is stacking order: painting walks it forwards so later elements
 * cover earlier ones, and hit testing walks it backwards. Decoding is either forced for every tile
 * in the painted area before drawing, or left to painting, with nearby tiles queued ahead.
 */
#include "sheet_renderer.h"

#include "forms/element_painter.h"
#include "forms/picture_controls.h"
#include "forms/twips_scale.h"
#include "pictures/picture_store.h"
#include "session/windows/sheet_window.h"

#include <QPainter>

namespace tavro {

namespace {

void paintLightElement(QPainter& painter, const Control& element, const QRect& box,
                       double dotsPerInch, TileDecode decode)
{
    // Only images and labels are drawn here; any other kind of control on the sheet is skipped.
    switch (element.kind()) {
    case ControlKind::Image:
        paintImageElement(painter, static_cast<const ImageElement&>(element), box,
                          ScreenPixels::AskedWhenOwnFallsShort, decode);
        break;
    case ControlKind::Label:
        paintLabel(painter, static_cast<const Label&>(element), box, dotsPerInch);
        break;
    default:
        break;
    }
}

// The sheet around `area` that a scroll may show next: a window's size each way.
QRect nearArea(const SheetWindow& sheet, const QRect& area, const TwipsScale& scale)
{
    const QSizeF client = sheet.shownClientSize();
    const int across = scale.pixelsX(client.width());
    const int down = scale.pixelsY(client.height());
    // Example: an area at (500,500), 100×100, with a window 300 pixels across and 200 down widens
    // to (200,300), 700×500.
    return area.adjusted(-across, -down, across, down);
}

std::vector<Picture> tilePicturesIn(const SheetWindow& sheet, const QRect& area,
                                    const TwipsScale& scale)
{
    std::vector<Picture> pictures;
    for (const SheetElements::Entry& entry : sheet.sheetElements().at(scale)) {
        if (entry.box.intersects(area) && entry.element->kind() == ControlKind::Image)
            pictures.push_back(static_cast<const ImageElement&>(*entry.element).picture());
    }
    return pictures;
}

} // namespace

QRect sheetPixelRect(const Control& element, const TwipsScale& scale)
{
    return scale.pixelRect(element.left(), element.top(), element.width(), element.height());
}

void renderSheet(QPainter& painter, const SheetWindow& sheet, const QRectF& sheetRectTwips,
                 const TwipsScale& scale, TileDecode decode)
{
    const PictureBox& box = sheet.Picture1;
    const QRect wanted = scale.pixelRect(sheetRectTwips.x(), sheetRectTwips.y(),
                                         sheetRectTwips.width(), sheetRectTwips.height());
    const QRect sheetPixels = scale.pixelRect(0, 0, box.width(), box.height());
    // Clipped to the sheet, so a request that runs past its edges paints only the part within, and
    // nothing at all when the two do not overlap.
    const QRect area = wanted.intersected(sheetPixels);
    if (area.isEmpty())
        return;

    painter.save();
    // Sheet pixels from here on; the clip keeps elements that stick out inside the sheet.
    painter.translate(-wanted.topLeft());
    painter.setClipRect(area, Qt::IntersectClip);
    // Back colour, then the box's own picture, then the run-time drawing at the sheet's corner,
    // then the elements above all three.
    painter.fillRect(area, toQColor(box.backColor()));
    paintPictureBoxPicture(painter, box);
    if (!box.drawing().isNull())
        painter.drawImage(QPoint(0, 0), box.drawing());

    const double dotsPerInch = scale.dotsPerInch();
    const QRect soon = decode == TileDecode::Later ? nearArea(sheet, area, scale) : QRect();
    PictureStore& store = sheet.host().pictureStore();
    // All tiles in the area are decoded in one batch before the loop paints them.
    if (decode == TileDecode::Now)
        store.decodeTilesNow(tilePicturesIn(sheet, area, scale));
    for (const SheetElements::Entry& entry : sheet.sheetElements().at(scale)) {
        const Control& element = *entry.element;
        // A tile that is painted is not also prepared, because the area test comes first.
        if (entry.box.intersects(area))
            paintLightElement(painter, element, entry.box, dotsPerInch, decode);
        else if (entry.box.intersects(soon) && element.kind() == ControlKind::Image)
            store.prepareTile(static_cast<const ImageElement&>(element).picture());
    }
    painter.restore();
}

QImage renderSheetImage(const SheetWindow& sheet, const QRect& pixelRect, const TwipsScale& scale)
{
    if (pixelRect.isEmpty())
        return QImage();
    QImage image(pixelRect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF twips(scale.twipsAt(pixelRect.topLeft()),
                       QSizeF(pixelRect.width() * scale.x, pixelRect.height() * scale.y));
    renderSheet(painter, sheet, twips, scale, TileDecode::Now);
    return image;
}

Control* lightElementAt(const SheetWindow& sheet, QPoint sheetPixel, const TwipsScale& scale)
{
    const std::vector<SheetElements::Entry>& elements = sheet.sheetElements().at(scale);
    // Backwards, so the front-most of overlapping boxes wins.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (it->box.contains(sheetPixel))
            return it->element;
    }
    return nullptr;
}

} // namespace tavro
