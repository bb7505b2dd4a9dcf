/*
 * Turns an album's painted top rows into a Picture that keeps only a small rendering and renders
 * any other size on request. albumAt builds the album at a given size. At the album's own size,
 * the rows are copied and the rest is filled with back colour. At any other size, the whole image
 * is filled first and the rows are drawn scaled by that size's ratio to the album's.
 */
#include "album_picture.h"

#include "output/rgb_rows.h"

#include <QPainter>

namespace tavro {
namespace {

// What the picture keeps for small showings: this wide at most.
constexpr int SmallWidth = 64;

// The album at `size`: the painted rows scaled as the whole is, the rest back colour.
QImage albumAt(const QImage& paintedRows, QSize albumSize, QRgb back, QSize size)
{
    QImage album(size, QImage::Format_RGB888);
    // A null image means the allocation failed, and it is returned as it is.
    if (album.isNull())
        return album; // no memory for it
    // At the album's own size the rows are copied pixel for pixel, with no smoothing.
    if (size == albumSize) {
        copyRgbRows(album, QPoint(0, 0), paintedRows);
        fillRgbRows(album, QRect(0, paintedRows.height(), size.width(), size.height()), back);
        return album;
    }
    album.fill(back);
    if (!paintedRows.isNull()) {
        QPainter painter(&album);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // For an album of 1000×4000 drawn at 64×256, both scales are 0.064, so rows of 1000×600
        // are drawn into 64×38.4.
        const double scaleX = double(size.width()) / albumSize.width();
        const double scaleY = double(size.height()) / albumSize.height();
        painter.drawImage(QRectF(0, 0, paintedRows.width() * scaleX, paintedRows.height() * scaleY),
                          paintedRows);
    }
    return album;
}

} // namespace

Picture albumPicture(const QImage& paintedRows, QSize albumSize, QRgb back)
{
    // An empty album size gives a null picture.
    if (albumSize.isEmpty())
        return Picture();
    // The rows are converted once, and the renderer captures them in the album's RGB888 format.
    const QImage rows = paintedRows.convertToFormat(QImage::Format_RGB888);
    const QSize small = coveringSize(albumSize, QSize(SmallWidth, 0));
    return Picture::fromRenderer(albumAt(rows, albumSize, back, small), albumSize,
                                 QStringLiteral("album"), [rows, albumSize, back](QSize size) {
                                     // An invalid or empty requested size means the natural size.
                                     const bool natural = !size.isValid() || size.isEmpty();
                                     return albumAt(rows, albumSize, back,
                                                    natural ? albumSize : size);
                                 });
}

} // namespace tavro
