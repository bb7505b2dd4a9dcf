#pragma once

#include "wmf_commands.h"
#include "wmf_drawing_state.h"
#include "wmf_limits.h"
#include "wmf_object_table.h"
#include "wmf_text_decoder.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace tavro::wmf {

using FaceResolver = std::function<QString(const QString& faceName)>;

// Plays decoded commands onto a painter. The painter's transform when the player is
// made is the base: device coordinates reach it through `deviceToTarget`, and
// `bounds` (base coordinates) holds all that can be seen.
class Player
{
public:
    Player(QPainter& painter, const ViewMapping& initialMapping, const QTransform& deviceToTarget,
           const QRectF& bounds, int objectCount, FaceResolver resolver);

    // Plays every command, or stops once `timeBudget` or the budget of rasterizing has
    // run out: then false, and the picture is drawn only in part.
    bool play(const std::vector<Command>& commands,
              std::chrono::milliseconds timeBudget = limits::PlayTime);

    // The window, in device coordinates, when the first thing was drawn (or at the end
    // if nothing was); nullopt when the file never set a window extent by then.
    std::optional<QRectF> windowAtFirstDrawing() const { return firstWindow_; }
    // Play only until that window is known: all a measure of the picture needs.
    void stopOnceFramed() { stopOnceFramed_ = true; }

    void operator()(const command::SetMapping& c);
    void operator()(const command::ScaleExtent& c);
    void operator()(const command::SetMapMode& c);
    void operator()(const command::SetAttribute& c);
    void operator()(const command::SetColor& c);
    void operator()(const command::CreateObject& c);
    void operator()(const command::SelectObject& c);
    void operator()(const command::DeleteObject& c);
    void operator()(const command::SelectClipRegion& c);
    void operator()(const command::SaveDC& c);
    void operator()(const command::RestoreDC& c);
    void operator()(const command::ClipRect& c);
    void operator()(const command::OffsetClip& c);
    void operator()(const command::MoveTo& c);
    void operator()(const command::LineTo& c);
    void operator()(const command::Poly& c);
    void operator()(const command::PolyPolygon& c);
    void operator()(const command::Shape& c);
    void operator()(const command::RoundRect& c);
    void operator()(const command::ArcShape& c);
    void operator()(const command::SetPixel& c);
    void operator()(const command::PaintRegion& c);
    void operator()(const command::Text& c);
    void operator()(const command::PatternBlit& c);
    void operator()(const command::Bitmap& c);

private:
    // Logical coordinates to the base coordinates of the painter.
    QTransform logicalToTarget() const;
    void noteDrawing();
    void setClip(std::optional<QRegion> clip);
    QRegion targetRegion(const QRegion& logical) const;
    void applyClip();

    // Sets transform, pen, brush and raster mode for a shape; false when nothing is
    // to be drawn (the null raster operation).
    bool prepareShape(bool fill);
    QPen shapePen() const;
    // Fills with the brush, then strokes with the pen, as prepared.
    void paintPath(const QPainterPath& path);
    QBrush qtBrush(const LogicalBrush& brush) const;
    void setRasterMode(int rop2);

    const GdiObject* object(int index) const;
    void fillRect(const QRectF& logicalRect, const QBrush& brush,
                  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver);

    QFont textFont(double emPixels) const;
    double fontEmPixels(double scaleY) const;
    // A text record laid out along its line, in text-space pixels: each character with
    // its advance, and the width of the whole.
    struct TextRun
    {
        std::vector<TextDecoder::Character> characters;
        std::vector<double> advances;
        QString text;
        double width = 0;
        bool perCharacter = false; // drawn one by one at its own advance
    };
    TextRun layOutText(const command::Text& c, const QFontMetricsF& metrics,
                       double logicalToText) const;
    // Draws the run from `start` (its baseline's left end, in text space), over the
    // background where the mode is opaque and within the record's box where it clips.
    void paintText(const command::Text& c, const TextRun& run, QPointF start, const QFont& font,
                   const QTransform& textSpace);

    QPainter& painter_;
    QTransform base_;
    QTransform deviceToTarget_;
    QRectF bounds_;
    FaceResolver resolver_;
    mutable TextDecoder decoder_; // decoding keeps iconv handles, not drawing state
    DrawingState state_;
    std::vector<DrawingState> saved_;
    int savesDropped_ = 0; // past the deepest level kept
    ObjectTable objects_;
    bool clipDirty_ = false;
    bool drawn_ = false;
    bool stopOnceFramed_ = false;
    bool rasterizes_ = false;
    double rasterWork_ = 0; // counted against the play's budget
    bool outOfWork_ = false;
    std::optional<QRectF> firstWindow_;
};

} // namespace tavro::wmf
