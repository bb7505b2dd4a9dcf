#pragma once

#include <QPalette>
#include <QRect>
#include <QString>

class QPainter;

namespace tavro::desktop {

// A push button drawn without the style: the face filled flat with the palette's button
// colour, a one-pixel bevel (sunken while pressed), the caption centred in the painter's
// font and the palette's button text colour, and a dotted focus rectangle.
void paintFlatButton(QPainter& painter, const QRect& rect, const QPalette& palette,
                     const QString& caption, bool pressed, bool focused, bool enabled);

} // namespace tavro::desktop
