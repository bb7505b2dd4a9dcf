#pragma once

#include "services/services.h"

namespace tavro::desktop {

// The primary screen: its size in pixels and 1440 / logical DPI twips per pixel.
class QtScreen : public ScreenMetrics
{
public:
    ScreenGeometry geometry() const override;
};

} // namespace tavro::desktop
