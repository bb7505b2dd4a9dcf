#include "sheet_renderer.h"

#include "platform/element_painter.h"
#include "sheet/sheet_window.h"

#include <QPainter>

#include <cmath>

namespace tavro {

namespace {

int toPixel(double twips, double twipsPerPixel)
{
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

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
    const int left = toPixel(element.left(), twipsPerPixelX);
    const int top = toPixel(element.top(), twipsPerPixelY);
    const int right = toPixel(element.left() + element.width(), twipsPerPixelX);
    const int bottom = toPixel(element.top() + element.height(), twipsPerPixelY);
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

void renderSheet(QPainter& painter, const SheetWindow& sheet, const QRectF& sheetRectTwips,
                 double twipsPerPixelX, double twipsPerPixelY)
{
    const PictureBox& box = sheet.Picture1;
    const QRect wanted(QPoint(toPixel(sheetRectTwips.left(), twipsPerPixelX),
                              toPixel(sheetRectTwips.top(), twipsPerPixelY)),
                       QPoint(toPixel(sheetRectTwips.right(), twipsPerPixelX) - 1,
                              toPixel(sheetRectTwips.bottom(), twipsPerPixelY) - 1));
    const QRect sheetPixels(0, 0, toPixel(box.width(), twipsPerPixelX),
                            toPixel(box.height(), twipsPerPixelY));
    const QRect area = wanted.intersected(sheetPixels);
    if (area.isEmpty())
        return;

    painter.save();
    // Sheet pixels from here on; the clip keeps elements that stick out inside the sheet.
    painter.translate(-wanted.topLeft());
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, toQColor(box.backColor()));
    if (!box.picture().isNull()) {
        const QSize natural = box.picture().naturalSize();
        painter.drawImage(QRect(QPoint(0, 0), natural), box.picture().displayImage(natural));
    }
    if (!box.drawing().isNull())
        painter.drawImage(QPoint(0, 0), box.drawing());

    const double dotsPerInch = 1440.0 / twipsPerPixelY;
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
    const QRectF twips(pixelRect.left() * twipsPerPixelX, pixelRect.top() * twipsPerPixelY,
                       pixelRect.width() * twipsPerPixelX, pixelRect.height() * twipsPerPixelY);
    renderSheet(painter, sheet, twips, twipsPerPixelX, twipsPerPixelY);
    return image;
}

} // namespace tavro
