#include "qt_clipboard.h"

#include "output/picture_file_format.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>

namespace tavro::desktop {
namespace {

const QString ImageType = QStringLiteral("application/x-qt-image");
const QString PngType = QStringLiteral("image/png");
const QString BmpType = QStringLiteral("image/bmp");

QByteArray encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    return writer.write(image) ? bytes : QByteArray();
}

} // namespace

PictureMimeData::PictureMimeData(QImage image) : image_(std::move(image)) {}

QStringList PictureMimeData::formats() const
{
    return {ImageType, PngType, BmpType};
}

bool PictureMimeData::hasFormat(const QString& mimeType) const
{
    return formats().contains(mimeType);
}

QVariant PictureMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (mimeType == ImageType)
        return image_;
    if (mimeType != PngType && mimeType != BmpType)
        return QMimeData::retrieveData(mimeType, type);
    auto found = encoded_.find(mimeType);
    if (found == encoded_.end()) {
        const QByteArray bytes = mimeType == PngType ? encodePng(image_) : encodeBmp24(image_);
        found = encoded_.emplace(mimeType, bytes).first;
    }
    return found->second;
}

void QtClipboard::clear()
{
    QGuiApplication::clipboard()->clear();
}

void QtClipboard::setPicture(const Picture& picture)
{
    if (picture.isNull()) {
        clear();
        return;
    }
    // The core hands in the resolution to copy: the pixels the picture holds.
    QGuiApplication::clipboard()->setMimeData(new PictureMimeData(picture.image()));
}

Picture QtClipboard::picture()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return Picture();
    return Picture::fromImage(image, QStringLiteral("clipboard"));
}

} // namespace tavro::desktop
