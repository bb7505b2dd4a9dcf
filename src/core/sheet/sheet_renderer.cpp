/*
 * Paints a twip-addressed region of the sheet. renderSheet turns the wanted rectangle into sheet
 * pixels and clips it to the sheet's own extent. It then paints the back colour, the box's picture
 * and its drawing layer, and finally each visible image and label that lies on the sheet and meets
 * the region. renderSheetImage wraps this in a transparent image sized to a pixel rectangle, so
 * any part beyond the sheet stays transparent.
 */
#include "sheet_renderer.h"

#include "platform/element_painter.h"
#include "platform/twips_scale.h"
#include "sheet/sheet_window.h"

#include <QPainter>

namespace tavro {

namespace {

// Only images and labels are painted; any other kind of control is skipped.
void paintLightElement(QPainter& painter, const Control& element, const QRect& box,
                       double dotsPerInch)
{
    switch (element.kind()) {
    case ControlKind::Image:
        paintImageElement(painter, static_cast<const ImageElement&>(element), box);
        break;
    case ControlKind::Label:
        paintLabel(painter, static_cast<const Label&>(element), box, dotsPerInch);
        break;
    default:
        break;
    }
}

} // namespace

QRect sheetPixelRect(const Control& element, double twipsPerPixelX, double twipsPerPixelY)
{
    return TwipsScale{twipsPerPixelX, twipsPerPixelY}.pixelRect(element.left(), element.top(),
                                                                element.width(), element.height());
}

void renderSheet(QPainter& painter, const SheetWindow& sheet, const QRectF& sheetRectTwips,
                 double twipsPerPixelX, double twipsPerPixelY)
{
    const PictureBox& box = sheet.Picture1;
    const TwipsScale scale{twipsPerPixelX, twipsPerPixelY};
    const QRect wanted = scale.pixelRect(sheetRectTwips.x(), sheetRectTwips.y(),
                                         sheetRectTwips.width(), sheetRectTwips.height());
    const QRect sheetPixels = scale.pixelRect(0, 0, box.width(), box.height());
    const QRect area = wanted.intersected(sheetPixels);
    // Returning before save leaves the painter untouched when the region misses the sheet.
    if (area.isEmpty())
        return;

    painter.save();
    // Sheet pixels from here on; the clip keeps elements that stick out inside the sheet.
    painter.translate(-wanted.topLeft());
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, toQColor(box.backColor()));
    paintPictureBoxPicture(painter, box);
    // The drawing layer goes over the picture, and the elements go over both.
    if (!box.drawing().isNull())
        painter.drawImage(QPoint(0, 0), box.drawing());

    const double dotsPerInch = scale.dotsPerInch();
    // Controls paint in the order controls() yields them, so later ones cover earlier ones.
    for (const Control* element : sheet.controls()) {
        if (!element->isVisible() || !sheet.liesOnSheet(*element))
            continue;
        const QRect elementBox = sheetPixelRect(*element, twipsPerPixelX, twipsPerPixelY);
        if (elementBox.intersects(area))
            paintLightElement(painter, *element, elementBox, dotsPerInch);
    }
    painter.restore();
}

QImage renderSheetImage(const SheetWindow& sheet, const QRect& pixelRect, double twipsPerPixelX,
                        double twipsPerPixelY)
{
    if (pixelRect.isEmpty())
        return QImage();
    QImage image(pixelRect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Converts the pixel rectangle to twips for renderSheet, which maps it back; at 15 twips a
    // pixel, (10, 20, 100, 50) becomes (150, 300, 1500, 750).
    const QRectF twips(pixelRect.left() * twipsPerPixelX, pixelRect.top() * twipsPerPixelY,
                       pixelRect.width() * twipsPerPixelX, pixelRect.height() * twipsPerPixelY);
    renderSheet(painter, sheet, twips, twipsPerPixelX, twipsPerPixelY);
    return image;
}

} // namespace tavro
