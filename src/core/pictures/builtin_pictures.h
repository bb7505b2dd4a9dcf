#pragma once

#include "base/picture.h"

namespace tavro {

// Pictures that ship inside the program.
Picture builtInPreview();
QImage colourChartImage();

} // namespace tavro
