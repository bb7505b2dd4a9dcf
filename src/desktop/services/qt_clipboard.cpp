#include "qt_clipboard.h"

#include "output/picture_file_format.h"
#include "output/png_encoding.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QThreadPool>

namespace tavro::desktop {
namespace {

const QString ImageType = QStringLiteral("application/x-qt-image");
const QString PngType = QStringLiteral("image/png");
const QString BmpType = QStringLiteral("image/bmp");

} // namespace

PictureMimeData::PictureMimeData(QImage image)
    : image_(std::move(image)), png_(std::make_shared<PendingPng>())
{
    // Most pasting programs ask for PNG: it is made at once, off this thread, so that a
    // paste finds it ready instead of waiting for the encode.
    QThreadPool::globalInstance()->start([png = png_, image = image_] {
        QByteArray bytes = encodePng(image);
        const QMutexLocker lock(&png->mutex);
        png->bytes = std::move(bytes);
        png->done = true;
        png->ready.wakeAll();
    });
}

QByteArray PictureMimeData::png() const
{
    QMutexLocker lock(&png_->mutex);
    while (!png_->done)
        png_->ready.wait(&png_->mutex);
    return png_->bytes;
}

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
    if (mimeType == PngType)
        return png();
    if (mimeType != BmpType)
        return QMimeData::retrieveData(mimeType, type);
    if (bmp_.isEmpty())
        bmp_ = encodeBmp24(image_);
    return bmp_;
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
