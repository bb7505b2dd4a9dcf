#include "views/widgets/text_look.h"

#include "forms/control.h"

#include <QWidget>

namespace tavro::desktop {

void applyTextLook(QWidget& widget, const TextControl& control, const TwipsScale& scale,
                   QPalette::ColorRole backRole, QPalette::ColorRole textRole)
{
    const QFont font = FontCatalog::qfont(control.font(), scale.dotsPerInch());
    if (widget.font() != font)
        widget.setFont(font);
    QPalette palette = widget.palette();
    palette.setColor(backRole, toQColor(control.backColor()));
    palette.setColor(textRole, toQColor(control.foreColor()));
    if (palette != widget.palette())
        widget.setPalette(palette);
}

QString plainCaption(const QString& caption)
{
    QString text = caption;
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace tavro::desktop
