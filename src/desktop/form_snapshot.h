#pragma once

#include <QImage>

namespace tavro {
class Form;
}

namespace tavro::desktop {

// The client area of a form as the desktop program shows it, on the screen the program
// runs on, or on one scaled by `devicePixelRatio` (an image of that many pixels for
// each of the window's).
QImage snapshotForm(Form& form);
QImage snapshotForm(Form& form, double devicePixelRatio);

} // namespace tavro::desktop
