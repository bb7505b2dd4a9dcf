#include "element_painter.h"

#include "base/device_pixels.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/picture_controls.h"
#include "pictures/picture_store.h"
#include "text/label_text.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavro {
namespace {

// Where a tile's picture will be once the workers have decoded it: a plain grey that
// sits quietly on light and dark sheets alike.
constexpr QColor TilePlaceholder(0xc8, 0xc8, 0xc8);

// How many of the device's pixels one of the painter's takes: the screen's scaling for
// a view (or the device pixel ratio of an image drawn into), times any scaling the
// painter applies. A capture into a plain image gives 1, so it keeps its pixel size.
double devicePixelsPerPixel(const QPainter& painter)
{
    const QTransform toDevice = painter.deviceTransform();
    return std::max(std::hypot(toDevice.m11(), toDevice.m12()),
                    std::hypot(toDevice.m21(), toDevice.m22()));
}

// The best image held now to draw `picture` over `shown` (the painter's pixels), asked
// for at the device's pixels, so that on a scaled screen it is drawn one to one.
void drawPicture(QPainter& painter, PictureStore& store, const Picture& picture,
                 const QRectF& shown, ScreenPixels screenPixels, TileDecode decode)
{
    const QSize logical(std::max(1, qRound(shown.width())), std::max(1, qRound(shown.height())));
    QSize wanted = screenPixelsFor(picture, logical, devicePixelsPerPixel(painter));
    // What a plain screen would ask for: a tile's own picture, decoded for its box.
    const QSize plain = screenPixelsFor(picture, logical, 1);
    if (screenPixels == ScreenPixels::AskedWhenOwnFallsShort && wanted != plain &&
        !store.isReady(picture, wanted) && store.isReady(picture, plain))
        wanted = plain;
    // The best image held now; a sharper one is asked for and repainted on arrival.
    const QImage pixels = store.drawable(picture, wanted, decode);
    if (pixels.isNull()) {
        if (!picture.compact().isNull())
            painter.fillRect(shown, TilePlaceholder);
        return;
    }
    painter.save();
    // An image at the window's pixels (a built-in one, or one still waiting for its
    // sharper rendition) is doubled as the screen doubles everything, pixel by pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          pixels.size() != wanted && pixels.size() != logical);
    painter.drawImage(shown, pixels);
    painter.restore();
}

} // namespace

void paintFrame(QPainter& painter, const QRectF& pixelRect, const QColor& colour)
{
    if (pixelRect.width() < 1 || pixelRect.height() < 1)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QRectF r = pixelRect;
    painter.drawRect(QRectF(r.left(), r.top(), r.width(), 1));
    painter.drawRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1));
    painter.drawRect(QRectF(r.left(), r.top(), 1, r.height()));
    painter.drawRect(QRectF(r.right() - 1, r.top(), 1, r.height()));
    painter.restore();
}

void paintLabel(QPainter& painter, const Label& label, const QRectF& pixelRect, double dotsPerInch)
{
    if (pixelRect.isEmpty())
        return;
    painter.save();
    painter.setClipRect(pixelRect, Qt::IntersectClip);
    if (label.backStyle() == BackStyle::Opaque)
        painter.fillRect(pixelRect, toQColor(label.backColor()));

    QRectF textRect = pixelRect;
    if (label.borderStyle() == BorderStyle::Single) {
        paintFrame(painter, pixelRect, Qt::black);
        textRect.adjust(1, 1, -1, -1);
    }
    if (!label.caption().isEmpty() && !textRect.isEmpty()) {
        const QFont font = FontCatalog::qfont(label.font(), dotsPerInch);
        painter.setFont(font);
        painter.setPen(toQColor(label.foreColor()));
        const QFontMetricsF metrics(font);
        // A label sized to its text has room for every line as it stands; any other
        // label wraps at its width.
        const QStringList lines =
            labelLines(label.caption(), metrics, label.autoSize() ? 0 : textRect.width());
        drawLabelLines(painter, lines, textRect, label.alignment() & Qt::AlignHorizontal_Mask,
                       labelLineHeight(metrics));
    }
    painter.restore();
}

void paintImageElement(QPainter& painter, const ImageElement& image, const QRectF& pixelRect,
                       ScreenPixels screenPixels, TileDecode decode)
{
    if (pixelRect.isEmpty())
        return;
    const Picture& picture = image.picture();
    painter.save();
    painter.setClipRect(pixelRect, Qt::IntersectClip);
    if (!picture.isNull()) {
        // Without stretch the picture keeps its natural size whatever the box is.
        const QSizeF shown = image.stretch() ? pixelRect.size() : QSizeF(picture.naturalSize());
        drawPicture(painter, image.form().host().pictureStore(), picture,
                    QRectF(pixelRect.topLeft(), shown), screenPixels, decode);
    }
    if (image.hasBorder())
        paintFrame(painter, pixelRect, Qt::black);
    painter.restore();
}

void paintPictureBoxPicture(QPainter& painter, const PictureBox& box)
{
    const Picture& picture = box.picture();
    if (picture.isNull())
        return;
    drawPicture(painter, box.form().host().pictureStore(), picture,
                QRectF(QPointF(0, 0), QSizeF(picture.naturalSize())), ScreenPixels::Asked,
                TileDecode::Later);
}

} // namespace tavro
