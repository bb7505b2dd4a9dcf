#pragma once

#include <QString>
#include <Qt>

#include <optional>

class QKeyEvent;

namespace tavro::desktop {

// The key code a key-down event reports for a Qt key (the Windows virtual-key code),
// or nothing for keys without a simple equivalent.
std::optional<int> keyCodeOf(int qtKey);

// The name a menu shows for the key with key-down code `keyCode` ("Enter", "F1", "A").
QString keyNameOf(int keyCode);

// The character code a key-press event reports for what the key types (13 for Enter,
// 8 for Backspace, 27 for Escape), or nothing when it types no character.
std::optional<int> charCodeOf(const QKeyEvent& event);

// Mouse buttons as events report them: 1 left, 2 right, 4 middle; a move reports the sum.
int buttonCode(Qt::MouseButton button);
int buttonsCode(Qt::MouseButtons buttons);

} // namespace tavro::desktop
