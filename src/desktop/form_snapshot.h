#pragma once

#include <QImage>

namespace tavro {
class Form;
}

namespace tavro::desktop {

// The client area of a form as the desktop program shows it.
QImage snapshotForm(Form& form);

} // namespace tavro::desktop
