#pragma once

#include <QImage>

// The preview shown before any picture is chosen: a soft neutral gradient with a
// camera drawn from plain shapes.
QImage drawBuiltinPreview(QSize size);

// The colour chart the colour picker offers: six hue blocks, each a grid of cells
// from light to dark, above a row of greys. Cells are flat, so a click reads one
// colour.
QImage drawColourChart(QSize size);
