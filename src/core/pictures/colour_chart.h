#pragma once

#include <QImage>

namespace tavro {

// The colour chart the colour window offers: six hue blocks, each a grid of cells from
// light to dark, above a row of greys. Cells are flat, so a click reads one colour. Drawn
// at any size, its cell edges spread evenly over it: at the natural size it is the
// built-in chart, at a scaled screen's pixels it is as sharp as the text beside it.
QImage drawColourChart(QSize size);

} // namespace tavro
