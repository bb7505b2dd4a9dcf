#include "views/widgets/canvas_control_view.h"

#include "sheet/sheet_canvas.h"

#include "sheet/sheet_window.h"

namespace tavro::desktop {

CanvasControlView::CanvasControlView(ViewContext& context, SheetWindow& sheet, QWidget* parent)
    : ControlView(context, sheet.Picture1), canvas_(new SheetCanvas(sheet, parent))
{
    setParent(canvas_);
}

QWidget* CanvasControlView::widget()
{
    return canvas_;
}

void CanvasControlView::syncFromState(Control&)
{
    canvas_->syncFromState();
}

void CanvasControlView::pictureArrived(const QString&)
{
    canvas_->update(); // tiles of that source may lie anywhere on the sheet
}

} // namespace tavro::desktop
