#include "builtin_pictures.h"

namespace tavro {

Picture builtInPreview()
{
    static const Picture preview = Picture::fromImage(
        QImage(QStringLiteral(":/tavro/builtin-preview.png")), QStringLiteral("built-in"));
    return preview;
}

QImage colourChartImage()
{
    return QImage(QStringLiteral(":/tavro/colour-chart.png"));
}

} // namespace tavro
