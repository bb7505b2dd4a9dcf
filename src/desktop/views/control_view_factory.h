#pragma once

#include "views/control_view.h"

namespace tavro::desktop {

// The widget for one control by its kind; none for timers and lines (the window paints
// its lines).
ControlView* createControlView(ViewContext& context, Control& control, QWidget* parent);

} // namespace tavro::desktop
