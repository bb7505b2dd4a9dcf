/*
 * Checks picture files for the scenario driver, throwing ScenarioError with messages that name the
 * file as shownName. expectPixel loads the whole picture and compares one pixel's red, green and
 * blue with a wanted colour, within a tolerance. expectPicture asks QImageReader for the format,
 * told by content, and the size without reading the picture into an image.
 */
#include "picture_expectations.h"

#include "scripted_services.h"

#include "base/colour.h"

#include <QImage>
#include <QImageReader>

namespace tavro::script {

void expectPixel(const QString& file, const QString& shownName, int x, int y, int colour,
                 int tolerance)
{
    const QImage image(file);
    if (image.isNull())
        throw ScenarioError{QStringLiteral("cannot read picture %1").arg(shownName)};
    if (!image.rect().contains(x, y))
        throw ScenarioError{QStringLiteral("%1 (%2 x %3) has no pixel (%4, %5)")
                                .arg(shownName)
                                .arg(image.width())
                                .arg(image.height())
                                .arg(x)
                                .arg(y)};
    const QRgb pixel = image.pixel(x, y);
    const QColor wanted = toQColor(colour);
    // Each channel is compared on its own, and alpha not at all. With tolerance 3, a pixel (100,
    // 50, 0) matches a wanted (102, 47, 3) but not (104, 50, 0).
    const bool near = qAbs(qRed(pixel) - wanted.red()) <= tolerance &&
                      qAbs(qGreen(pixel) - wanted.green()) <= tolerance &&
                      qAbs(qBlue(pixel) - wanted.blue()) <= tolerance;
    const Colour found = fromQColor(QColor(pixel));
    if (!near)
        throw ScenarioError{QStringLiteral("expected pixel (%1, %2) of %3 = %4, found %5")
                                .arg(x)
                                .arg(y)
                                .arg(shownName)
                                .arg(colour)
                                .arg(found)};
}

void expectPicture(const QString& file, const QString& shownName, const QString& format, int width,
                   int height)
{
    QImageReader reader(file);
    const QString foundFormat = QString::fromLatin1(reader.format());
    const QSize foundSize = reader.size();
    // An empty format means the reader could not tell what the file holds, which is also the case
    // for a file that does not exist.
    if (foundFormat.isEmpty())
        throw ScenarioError{QStringLiteral("cannot read picture %1").arg(shownName)};
    if (foundFormat != format || foundSize != QSize(width, height))
        throw ScenarioError{QStringLiteral("expected %1 to be %2 %3 x %4, found %5 %6 x %7")
                                .arg(shownName, format)
                                .arg(width)
                                .arg(height)
                                .arg(foundFormat)
                                .arg(foundSize.width())
                                .arg(foundSize.height())};
}

} // namespace tavro::script
