#pragma once

#include "services/services.h"

#include <QImage>
#include <QMimeData>

#include <map>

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
// files to every other, each encoded when first asked for.
class PictureMimeData : public QMimeData
{
public:
    explicit PictureMimeData(QImage image);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QImage image_;
    mutable std::map<QString, QByteArray> encoded_;
};

} // namespace tavro::desktop
