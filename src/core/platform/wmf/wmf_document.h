#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tavro::wmf {

struct DocumentContent;

// A Windows Metafile, parsed once and drawn with QPainter at any size. Copies share
// the parsed records. Parsing a plain file without a window measures its drawing by
// playing it once, so like any text drawing it needs the fonts of a QGuiApplication.
class WmfDocument
{
public:
    // Parses the whole file; nullopt and a short reason on any malformed input.
    static std::optional<WmfDocument> parse(const QByteArray& bytes, QString* error = nullptr);

    // Pixels at 96 dpi for placeable files (bounding box / inch * 96), else the window
    // extent (or the bounds of the drawing if none).
    QSize naturalSize() const;

    // Draws the whole picture stretched to target, clipped to it.
    void render(QPainter& painter, const QRectF& target) const;

    // White background, then render into it.
    QImage toImage(QSize size) const;

    // Maps a face name from the file to an installed family; empty = none.
    using FontResolver = std::function<QString(const QString& faceName)>;
    void setFontResolver(FontResolver resolver);

private:
    explicit WmfDocument(std::shared_ptr<const DocumentContent> content);

    std::shared_ptr<const DocumentContent> content_; // shared by copies
    FontResolver fontResolver_;
};

} // namespace tavro::wmf
