#pragma once

#include "wmf_limits.h"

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
    // Parses the whole file; nullopt, a short reason and its kind on any malformed
    // input or one beyond what a file may cost.
    static std::optional<WmfDocument> parse(const QByteArray& bytes, QString* error = nullptr,
                                            Refusal* refusal = nullptr);

    // Pixels at 96 dpi for placeable files (bounding box / inch * 96), else the window
    // extent (or the bounds of the drawing if none).
    QSize naturalSize() const;

    // Draws the whole picture stretched to target, clipped to it. False when the
    // drawing ran out of its time and was stopped part way.
    bool render(QPainter& painter, const QRectF& target) const;

    // White background, then render into it. A null image when there is no memory for
    // it or the drawing ran out of its time (then `stopped` is set).
    QImage toImage(QSize size, bool* stopped = nullptr) const;

    // Memory the parsed records hold, bitmaps included.
    qint64 heldBytes() const;
    // The most that parsing a file of `fileBytes` can hold, known before it is parsed.
    static qint64 parseBytesBound(qint64 fileBytes);

    // Maps a face name from the file to an installed family; empty = none.
    using FontResolver = std::function<QString(const QString& faceName)>;
    void setFontResolver(FontResolver resolver);

private:
    explicit WmfDocument(std::shared_ptr<const DocumentContent> content);

    std::shared_ptr<const DocumentContent> content_; // shared by copies
    FontResolver fontResolver_;
};

} // namespace tavro::wmf
