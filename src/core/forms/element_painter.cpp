#include "element_painter.h"

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/picture_controls.h"
#include "pictures/picture_store.h"
#include "text/label_text.h"

#include <QPainter>

#include <algorithm>

namespace tavro {

namespace {

// Where a tile's picture will be once the workers have decoded it: a plain grey that
// sits quietly on light and dark sheets alike.
constexpr QColor TilePlaceholder(0xc8, 0xc8, 0xc8);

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
                       TileDecode decode)
{
    if (pixelRect.isEmpty())
        return;
    const Picture& picture = image.picture();
    painter.save();
    painter.setClipRect(pixelRect, Qt::IntersectClip);
    if (!picture.isNull()) {
        // Without stretch the picture keeps its natural size whatever the box is.
        const QSizeF shown = image.stretch() ? pixelRect.size() : QSizeF(picture.naturalSize());
        const QSize wanted(std::max(1, qRound(shown.width())), std::max(1, qRound(shown.height())));
        // The best image held now; a sharper one is asked for and repainted on arrival.
        const QImage pixels = image.form().host().pictureStore().drawable(picture, wanted, decode);
        const QRectF target(pixelRect.topLeft(), shown);
        if (!pixels.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, pixels.size() != wanted);
            painter.drawImage(target, pixels);
        } else if (!picture.compact().isNull()) {
            painter.fillRect(target, TilePlaceholder);
        }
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
    const QSize natural = picture.naturalSize();
    const QImage pixels = box.form().host().pictureStore().drawable(picture, natural);
    if (pixels.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, pixels.size() != natural);
    painter.drawImage(QRect(QPoint(0, 0), natural), pixels);
    painter.restore();
}

} // namespace tavro
