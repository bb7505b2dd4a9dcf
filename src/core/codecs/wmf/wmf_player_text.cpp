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

    const bool useCurrentPosition = state_.textAlign & text_align::UpdateCurrentPosition;
    const QPointF origin = useCurrentPosition ? state_.currentPosition : QPointF(c.origin);

    // Text is laid out upright in "text space": the font's own pixels, placed at the
    // mapped origin, turned by the escapement and stretched as the picture is.
    const double emPixels = fontEmPixels(scaleY);
    if (!(emPixels <= MaxFontPixels))
        return;
    const QFont font = textFont(emPixels);
    const double fit = emPixels / font.pixelSize();
    const double stretch = scaleX / scaleY;
    QTransform textSpace;
    const QPointF anchor = toTarget.map(origin);
    textSpace.translate(anchor.x(), anchor.y());
    textSpace.rotate(-state_.font.escapement / 10.0);
    textSpace.scale(fit * stretch, fit);
    const double logicalToText = scaleY / fit; // along the text

    const std::vector<TextDecoder::Character> characters =
        decoder_.decode(c.bytes, state_.font.charset);
    const QFontMetricsF metrics(font, painter_.device());
    const double extra = state_.textCharExtra * logicalToText;
    const bool perCharacter = !c.dx.isEmpty() || state_.textCharExtra != 0;
    QString text;
    std::vector<double> advances;
    for (const TextDecoder::Character& character : characters) {
        text += character.text;
        double advance = 0;
        if (!c.dx.isEmpty()) {
            for (int i = 0; i < character.byteCount; ++i) {
                const int index = character.byteOffset + i;
                advance += index < c.dx.size() ? c.dx[index] * logicalToText : 0;
            }
        } else {
            advance = metrics.horizontalAdvance(character.text) + extra;
        }
        advances.push_back(advance);
    }
    double width = 0;
    if (perCharacter) {
        for (double advance : advances)
            width += advance;
    } else {
        width = metrics.horizontalAdvance(text);
    }

    double left = 0;
    if ((state_.textAlign & text_align::HorizontalMask) == text_align::Center)
        left = -width / 2;
    else if ((state_.textAlign & text_align::HorizontalMask) == text_align::Right)
        left = -width;
    double baseline = metrics.ascent();
    if ((state_.textAlign & text_align::VerticalMask) == text_align::Baseline)
        baseline = 0;
    else if ((state_.textAlign & text_align::VerticalMask) == text_align::Bottom)
        baseline = -metrics.descent();

    painter_.save();
    if ((c.options & EtoClipped) && c.rect) {
        painter_.setWorldTransform(toTarget * base_);
        painter_.setClipRect(c.rect->toRectF(), Qt::IntersectClip);
    }
    painter_.setWorldTransform(textSpace * base_);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (state_.backgroundMode == background_mode::Opaque)
        painter_.fillRect(
            QRectF(left, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent()),
            state_.backgroundColor);
    painter_.setFont(font);
    painter_.setPen(state_.textColor);
    painter_.setBackgroundMode(Qt::TransparentMode);
    if (perCharacter) {
        double x = left;
        for (size_t i = 0; i < characters.size(); ++i) {
            painter_.drawText(QPointF(x, baseline), characters[i].text);
            x += advances[i];
        }
    } else {
        painter_.drawText(QPointF(left, baseline), text);
    }
    painter_.restore();

    if (useCurrentPosition) {
        // Move along the text by its width, back in logical units.
        const QTransform backToLogical = toTarget.inverted();
        const QPointF end = textSpace.map(QPointF(width, 0)) - textSpace.map(QPointF(0, 0));
        state_.currentPosition =
            backToLogical.map(anchor + end) - backToLogical.map(anchor) + origin;
    }
}

} // namespace tavro::wmf
