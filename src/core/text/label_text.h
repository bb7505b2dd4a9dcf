#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

namespace tavro {

// How a label lays out its caption. The painter and a label sized to its text both go
// through here, so that the size measured is the size painted.

// The lines shown: one per line feed. With a positive `wrapWidth` (pixels) a line also
// breaks where its next word would pass that width, at the places text may break
// (after blanks, between Japanese characters); the blanks at a break are not shown. A
// word wider than `wrapWidth` stays whole on a line of its own.
QStringList labelLines(const QString& caption, const QFontMetricsF& metrics, double wrapWidth);

// Height of one line, pixels.
double labelLineHeight(const QFontMetricsF& metrics);

// The pixels that `lines` need when painted in `font` from a box's corner, nothing
// wrapped: as far as the widest advance or the ink reaches across, as far as the lines'
// height or the ink (descenders, bold overhang) reaches down. The ink is found by
// painting the lines as the label painter does, so the size is the one painted.
QSize labelTextPixels(const QStringList& lines, const QFont& font);

// Paints `lines` from the top left of `box`, one line height apart, aligned across as
// asked; the painter's clip is the only one.
void drawLabelLines(QPainter& painter, const QStringList& lines, const QRectF& box,
                    Qt::Alignment horizontal, double lineHeight);

} // namespace tavro
