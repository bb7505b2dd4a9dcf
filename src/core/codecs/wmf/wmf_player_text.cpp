// Text: charset decoding, fonts, alignment, advances and the opaque background.
#include "wmf_player.h"

#include <QFontMetricsF>

#include <cmath>

namespace tavro::wmf {
namespace {

constexpr quint16 EtoOpaque = 0x0002;
constexpr quint16 EtoClipped = 0x0004;
constexpr quint16 EtoGlyphIndex = 0x0010;

// The size a font of height 0 gets: the usual 12 points, in device units.
constexpr double DefaultFontDevicePixels = 16;
// Larger text is refused: no one reads it, and its glyphs would cost a lot to draw.
constexpr double MaxFontPixels = 16384;

} // namespace

double Player::fontEmPixels(double scaleY) const
{
    const int height = state_.font.height;
    if (height < 0)
        return -height * scaleY;
    if (height == 0)
        return DefaultFontDevicePixels * std::hypot(deviceToTarget_.m21(), deviceToTarget_.m22());
    // A positive height is the cell, ascent and descent together: find the em that fills it.
    const QFontMetricsF metrics(textFont(100));
    const double cell = metrics.ascent() + metrics.descent();
    return height * scaleY * (cell > 0 ? 100 / cell : 1);
}

QFont Player::textFont(double emPixels) const
{
    const LogicalFont& logical = state_.font;
    QFont font;
    QString face = decoder_.decodeString(logical.faceName, logical.charset);
    const QString resolved = resolver_ && !face.isEmpty() ? resolver_(face) : QString();
    if (!resolved.isEmpty())
        face = resolved;
    if (!face.isEmpty())
        font.setFamily(face);
    font.setPixelSize(std::max(1, int(std::lround(emPixels))));
    if (logical.weight > 0)
        font.setWeight(QFont::Weight(std::clamp(logical.weight, 1, 1000)));
    font.setItalic(logical.italic);
    font.setUnderline(logical.underline);
    font.setStrikeOut(logical.strikeOut);
    return font;
}

namespace {

// Text is laid out upright in "text space": the font's own pixels, placed at the mapped
// origin, turned by the escapement (tenths of a degree) and stretched as the picture is.
QTransform textSpaceAt(QPointF anchor, int escapement, double fit, double stretch)
{
    QTransform textSpace;
    textSpace.translate(anchor.x(), anchor.y());
    textSpace.rotate(-escapement / 10.0);
    textSpace.scale(fit * stretch, fit);
    return textSpace;
}

// Where a run `width` wide starts along its line (x) and where its baseline lies (y),
// from the reference point, as the alignment flags ask.
QPointF alignedStart(quint16 textAlign, double width, const QFontMetricsF& metrics)
{
    double left = 0;
    if ((textAlign & text_align::HorizontalMask) == text_align::Center)
        left = -width / 2;
    else if ((textAlign & text_align::HorizontalMask) == text_align::Right)
        left = -width;
    double baseline = metrics.ascent();
    if ((textAlign & text_align::VerticalMask) == text_align::Baseline)
        baseline = 0;
    else if ((textAlign & text_align::VerticalMask) == text_align::Bottom)
        baseline = -metrics.descent();
    return {left, baseline};
}

} // namespace

Player::TextRun Player::layOutText(const command::Text& c, const QFontMetricsF& metrics,
                                   double logicalToText) const
{
    TextRun run;
    run.characters = decoder_.decode(c.bytes, state_.font.charset);
    run.perCharacter = !c.dx.isEmpty() || state_.textCharExtra != 0;
    const double extra = state_.textCharExtra * logicalToText;
    for (const TextDecoder::Character& character : run.characters) {
        run.text += character.text;
        double advance = 0;
        if (!c.dx.isEmpty()) {
            // The record's own advances, one per byte of the character.
            for (int i = 0; i < character.byteCount; ++i) {
                const int index = character.byteOffset + i;
                advance += index < c.dx.size() ? c.dx[index] * logicalToText : 0;
            }
        } else {
            advance = metrics.horizontalAdvance(character.text) + extra;
        }
        run.advances.push_back(advance);
    }
    if (run.perCharacter) {
        for (double advance : run.advances)
            run.width += advance;
    } else {
        run.width = metrics.horizontalAdvance(run.text);
    }
    return run;
}

void Player::paintText(const command::Text& c, const TextRun& run, QPointF start, const QFont& font,
                       const QTransform& textSpace)
{
    const QFontMetricsF metrics(font, painter_.device());
    painter_.save();
    if ((c.options & EtoClipped) && c.rect) {
        painter_.setWorldTransform(logicalToTarget() * base_);
        painter_.setClipRect(c.rect->toRectF(), Qt::IntersectClip);
    }
    painter_.setWorldTransform(textSpace * base_);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (state_.backgroundMode == background_mode::Opaque)
        painter_.fillRect(QRectF(start.x(), start.y() - metrics.ascent(), run.width,
                                 metrics.ascent() + metrics.descent()),
                          state_.backgroundColor);
    painter_.setFont(font);
    painter_.setPen(state_.textColor);
    painter_.setBackgroundMode(Qt::TransparentMode);
    if (run.perCharacter) {
        double x = start.x();
        for (size_t i = 0; i < run.characters.size(); ++i) {
            painter_.drawText(QPointF(x, start.y()), run.characters[i].text);
            x += run.advances[i];
        }
    } else {
        painter_.drawText(start, run.text);
    }
    painter_.restore();
}

void Player::operator()(const command::Text& c)
{
    const QTransform toTarget = logicalToTarget();
    const double scaleX = std::hypot(toTarget.m11(), toTarget.m12());
    const double scaleY = std::hypot(toTarget.m21(), toTarget.m22());
    if (scaleX <= 0 || scaleY <= 0)
        return;
    noteDrawing();

    if ((c.options & EtoOpaque) && c.rect)
        fillRect(c.rect->toRectF(), state_.backgroundColor);
    if (c.bytes.isEmpty() || (c.options & EtoGlyphIndex))
        return; // glyph numbers of a font we do not have: nothing sensible to draw

    const double emPixels = fontEmPixels(scaleY);
    if (!(emPixels <= MaxFontPixels))
        return;
    const QFont font = textFont(emPixels);
    const double fit = emPixels / font.pixelSize();
    const bool useCurrentPosition = state_.textAlign & text_align::UpdateCurrentPosition;
    const QPointF origin = useCurrentPosition ? state_.currentPosition : QPointF(c.origin);
    const QPointF anchor = toTarget.map(origin);
    const QTransform textSpace = textSpaceAt(anchor, state_.font.escapement, fit, scaleX / scaleY);

    const QFontMetricsF metrics(font, painter_.device());
    const TextRun run = layOutText(c, metrics, scaleY / fit);
    paintText(c, run, alignedStart(state_.textAlign, run.width, metrics), font, textSpace);

    if (useCurrentPosition) {
        // Move along the text by its width, back in logical units.
        const QTransform backToLogical = toTarget.inverted();
        const QPointF end = textSpace.map(QPointF(run.width, 0)) - textSpace.map(QPointF(0, 0));
        state_.currentPosition =
            backToLogical.map(anchor + end) - backToLogical.map(anchor) + origin;
    }
}

} // namespace tavro::wmf
