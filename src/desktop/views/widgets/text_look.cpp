/*
 * Gives Qt widgets a TextControl's font and colours, and escapes captions for display.
 * applyTextLook builds on controlFont and applyColours, and each setter runs only when the value
 * differs, which spares the widget a needless font or palette change.
 */
#include "views/widgets/text_look.h"

#include "forms/control.h"

#include <QWidget>

namespace tavro::desktop {

QFont controlFont(const TextControl& control, const TwipsScale& scale)
{
    return FontCatalog::qfont(control.font(), scale.dotsPerInch());
}

void applyColours(QWidget& widget, const TextControl& control, QPalette::ColorRole backRole,
                  QPalette::ColorRole textRole)
{
    QPalette palette = widget.palette();
    palette.setColor(backRole, toQColor(control.backColor()));
    palette.setColor(textRole, toQColor(control.foreColor()));
    if (palette != widget.palette())
        widget.setPalette(palette);
}

void applyTextLook(QWidget& widget, const TextControl& control, const TwipsScale& scale,
                   QPalette::ColorRole backRole, QPalette::ColorRole textRole)
{
    const QFont font = controlFont(control, scale);
    if (widget.font() != font)
        widget.setFont(font);
    applyColours(widget, control, backRole, textRole);
}

QString plainCaption(const QString& caption)
{
    QString text = caption;
    // Doubling each ampersand keeps Qt from reading it as a mnemonic: "A & B" becomes "A && B",
    // which shows one ampersand.
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace tavro::desktop
