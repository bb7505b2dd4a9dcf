#pragma once

#include <QString>

#include <optional>

namespace tavro {

class Application;

// "スライドショー（1枚表示）" item 0 (ascending), 1 (descending) or 2 (stop).
void chooseSlideshowItem(Application& app, int item);
// "スライド終了".
void stopSlideshow(Application& app);
// The slideshow timer's tick: the next slide, or the end.
void showNextSlide(Application& app);

// The slide time typed in seconds, as a timer interval in milliseconds; nothing when
// it is not a positive number of seconds up to an hour.
std::optional<int> slideIntervalMs(const QString& seconds);

} // namespace tavro
