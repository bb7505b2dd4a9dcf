#pragma once

#include "services/services.h"

#include <QImage>
#include <QMimeData>
#include <QMutex>
#include <QWaitCondition>

#include <memory>

namespace tavro::desktop {

// The system clipboard. The program keeps offering what it put there until something
// else replaces it.
class QtClipboard : public Clipboard
{
public:
    void clear() override;
    void setPicture(const Picture& picture) override;
    Picture picture() override;
};

// A picture as the clipboard offers it: as an image to Qt programs and as PNG and BMP
// files to every other. The PNG is encoded on a worker from the start; the bitmap, quick
// to make, when first asked for.
class PictureMimeData : public QMimeData
{
public:
    explicit PictureMimeData(QImage image);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    // Shared with the encode, which may outlive the clipboard's hold on this.
    struct PendingPng
    {
        QMutex mutex;
        QWaitCondition ready;
        QByteArray bytes;
        bool done = false;
    };

    QByteArray png() const; // waits for the encode if it has not finished

    QImage image_;
    std::shared_ptr<PendingPng> png_;
    mutable QByteArray bmp_;
};

} // namespace tavro::desktop
