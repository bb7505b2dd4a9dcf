#pragma once

#include "views/control_view.h"

#include <QObject>

namespace tavro {
class SheetWindow;
}

namespace tavro::desktop {

class SheetCanvas;

// The sheet of the sheet window: the canvas draws it and everything lying on it. The
// adapter lives as long as the canvas.
class CanvasControlView : public QObject, public ControlView
{
public:
    CanvasControlView(ViewContext& context, SheetWindow& sheet, QWidget* parent);

    QWidget* widget() override;
    void syncFromState(Control& control) override;
    bool placesItself() const override { return true; }
    bool forwardsOwnKeys() const override { return true; }
    void pictureArrived(const QString& source) override;

private:
    SheetCanvas* canvas_;
};

} // namespace tavro::desktop
