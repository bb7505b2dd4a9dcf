/*
 * Adapts the sheet window to the painted-surface interface by forwarding to the sheet renderer and
 * to the window's cached element list, with Picture1 as the surface control.
 */
#include "sheet_surface.h"

#include "base/rendition_key.h"
#include "forms/picture_controls.h"
#include "session/windows/sheet_renderer.h"
#include "session/windows/sheet_window.h"

namespace tavro {

Control& SheetSurface::surfaceControl() const
{
    return sheet_.Picture1;
}

bool SheetSurface::paints(const Control& control) const
{
    return sheet_.liesOnSheet(control);
}

void SheetSurface::paint(QPainter& painter, const QRectF& surfaceRect,
                         const TwipsScale& scale) const
{
    renderSheet(painter, sheet_, surfaceRect, scale, TileDecode::Later);
}

Control& SheetSurface::elementAt(QPoint surfacePixel, const TwipsScale& scale) const
{
    // Where no element is hit the sheet itself answers, so the caller always gets a control.
    if (Control* element = lightElementAt(sheet_, surfacePixel, scale))
        return *element;
    return sheet_.Picture1;
}

std::vector<QRect> SheetSurface::boxesShowing(const RenditionKey& key, const QRect& area,
                                              const TwipsScale& scale) const
{
    std::vector<QRect> boxes;
    for (const SheetElements::Entry& entry : sheet_.sheetElements().at(scale)) {
        // Only image tiles in the area whose picture carries the same rendition key; the boxes are
        // in sheet pixels, as the list holds them.
        if (entry.box.intersects(area) && entry.element->kind() == ControlKind::Image &&
            static_cast<const ImageElement&>(*entry.element).picture().renditionKey() == key)
            boxes.push_back(entry.box);
    }
    return boxes;
}

} // namespace tavro
