#pragma once

#include <functional>

class QWidget;

namespace tavro::desktop {

// Runs `step` once, in the event-loop turn after `window` first paints: work the window's
// first frame need not wait for. Nothing runs if the window goes before it paints.
void afterFirstPaint(QWidget& window, std::function<void()> step);

} // namespace tavro::desktop
