#pragma once

#include "forms/twips_scale.h"

#include <QFont>
#include <QPalette>

class QWidget;

namespace tavro {
class TextControl;
}

namespace tavro::desktop {

// Gives a widget the control's font and colours; the back colour goes to `backRole`,
// the fore colour to `textRole`. Leaves the widget alone when nothing changed.
void applyTextLook(QWidget& widget, const TextControl& control, const TwipsScale& scale,
                   QPalette::ColorRole backRole, QPalette::ColorRole textRole);

// The control's font as widgets show it on this screen.
QFont controlFont(const TextControl& control, const TwipsScale& scale);
// Gives a widget the control's colours alone.
void applyColours(QWidget& widget, const TextControl& control, QPalette::ColorRole backRole,
                  QPalette::ColorRole textRole);

// A caption as a widget shows it: "&" is a plain character.
QString plainCaption(const QString& caption);

} // namespace tavro::desktop
