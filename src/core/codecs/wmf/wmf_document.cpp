/*
 * Parses a metafile once into shared, read-only content, then replays its parsed commands through
 * a Player each time it is drawn. Parsing also works out the frame, the device-space rectangle
 * that is later stretched onto any target, and the natural size. A placeable file gets both from
 * its bounding box and units per inch. A plain file is played once into a QPicture to find them.
 * render maps the frame onto the target and replays the commands, and toImage wraps render on a
 * white image. Copies share the content, while each copy keeps its own font resolver.
 */
#include "wmf_document.h"

#include "wmf_mapping.h"
#include "wmf_parser.h"
#include "wmf_player.h"

#include <QPicture>

#include <cmath>

namespace tavro::wmf {

struct DocumentContent
{
    ParsedMetafile file;
    ViewMapping initialMapping;
    QRectF frame; // device coordinates: what fills the target
    QSize naturalSize;
    bool tooSlowToDraw = false; // measuring the drawing already ran out of time
};

namespace {

// Pixels per inch for naturalSize. Example: a 2880 x 1440 box at 1440 units per inch gives 192 x
// 96.
constexpr double ScreenDpi = 96.0;
// Room for any picture drawn from 16-bit coordinates, whatever its mapping scale.
const QRectF AnalysisBounds(-1e7, -1e7, 2e7, 2e7);

// Rounds each side and clamps it to at least 1, so a 0.4-unit side becomes 1 rather than an empty
// size.
QSize roundedSize(double width, double height)
{
    const auto side = [](double value) {
        return int(std::clamp(std::lround(value), 1L, long(std::numeric_limits<int>::max())));
    };
    return QSize(side(width), side(height));
}

// Where a plain file's picture lies: its window, or what it draws when it has none.
QRectF plainFrame(DocumentContent& content)
{
    QPicture recording;
    QPainter painter(&recording);
    // Uses an identity device transform and bounds far wider than any 16-bit picture, so nothing
    // drawn is clipped out of the measurement; no font resolver is passed.
    Player player(painter, content.initialMapping, QTransform(), AnalysisBounds,
                  content.file.objectCount, {});
    player.stopOnceFramed();
    // A play that runs out of time is remembered here, and render later refuses to draw this
    // document at all.
    content.tooSlowToDraw = !player.play(content.file.commands);
    painter.end();
    // The window in force at the first drawing takes precedence over the bounds of what was
    // actually recorded.
    if (const auto window = player.windowAtFirstDrawing())
        return *window;
    return QRectF(recording.boundingRect());
}

} // namespace

WmfDocument::WmfDocument(std::shared_ptr<const DocumentContent> content)
    : content_(std::move(content))
{
}

std::optional<WmfDocument> WmfDocument::parse(const QByteArray& bytes, QString* error,
                                              Refusal* refusal)
{
    std::optional<ParsedMetafile> file = parseMetafile(bytes, error, refusal);
    if (!file)
        return std::nullopt;
    auto content = std::make_shared<DocumentContent>();
    content->file = std::move(*file);
    const ParsedMetafile& parsed = content->file;
    if (parsed.placeable) {
        content->initialMapping =
            ViewMapping::forPlaceable(parsed.boundingBox, parsed.unitsPerInch);
        content->frame = QRectF(parsed.boundingBox);
        content->naturalSize =
            roundedSize(parsed.boundingBox.width() * ScreenDpi / parsed.unitsPerInch,
                        parsed.boundingBox.height() * ScreenDpi / parsed.unitsPerInch);
    } else {
        content->initialMapping = ViewMapping::forPlain();
        content->frame = plainFrame(*content);
        content->naturalSize = roundedSize(content->frame.width(), content->frame.height());
    }
    // A frame with no width or height still has to map somewhere.
    content->frame.setWidth(std::max(content->frame.width(), 1.0));
    content->frame.setHeight(std::max(content->frame.height(), 1.0));
    // On success any stale text in error is cleared.
    if (error)
        error->clear();
    return WmfDocument(std::move(content));
}

QSize WmfDocument::naturalSize() const
{
    return content_->naturalSize;
}

void WmfDocument::setFontResolver(FontResolver resolver)
{
    fontResolver_ = std::move(resolver);
}

qint64 WmfDocument::heldBytes() const
{
    return content_->file.heldBytes;
}

qint64 WmfDocument::parseBytesBound(qint64 fileBytes)
{
    return wmf::parseBytesBound(fileBytes);
}

bool WmfDocument::render(QPainter& painter, const QRectF& target) const
{
    // A file whose measuring ran out of time is never replayed; render returns false at once, so
    // toImage reports it as stopped.
    if (content_->tooSlowToDraw)
        return false;
    // An empty target draws nothing and counts as finished.
    if (target.isEmpty())
        return true;
    const QRectF& frame = content_->frame;
    // Moves the frame's origin to zero, scales it and moves it onto the target. Example: frame
    // (10,20,100x50) onto target (0,0,200x100) scales by 2, so (10,20) goes to (0,0) and (110,70)
    // to (200,100).
    QTransform deviceToTarget;
    deviceToTarget.translate(target.x(), target.y());
    deviceToTarget.scale(target.width() / frame.width(), target.height() / frame.height());
    deviceToTarget.translate(-frame.x(), -frame.y());

    // Clip and render hints are restored afterwards, so the caller's painter is left as it was.
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Player player(painter, content_->initialMapping, deviceToTarget, target,
                  content_->file.objectCount, fontResolver_);
    const bool finished = player.play(content_->file.commands);
    painter.restore();
    return finished;
}

QImage WmfDocument::toImage(QSize size, bool* stopped) const
{
    if (stopped)
        *stopped = false;
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Allocation failure yields a null image, which is returned as it is.
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    // A drawing stopped part way is discarded rather than returned half painted.
    if (!render(painter, QRectF(QPointF(0, 0), QSizeF(size)))) {
        if (stopped)
            *stopped = true;
        return QImage();
    }
    return image;
}

} // namespace tavro::wmf
