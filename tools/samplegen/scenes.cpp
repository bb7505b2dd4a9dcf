/*
 * Renders sample pictures with QPainter, each into a new QImage of the requested size. Helpers in
 * the anonymous namespace build shared pieces: blank allocates the canvas, fillVertical paints a
 * top-to-bottom gradient, ridge and peaks return closed paths whose top edge is wavy or jagged and
 * whose bottom edge is the canvas bottom, and drawSun paints a haloed disc. Each public function
 * paints back to front, so later layers cover earlier ones. Random values come only from
 * QRandomGenerator instances seeded with fixed constants, so the same size yields the same pixels.
 */
#include "scenes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>

namespace {

// Only the alpha format keeps the transparent fill; each opaque scene below covers its whole
// canvas before adding detail.
QImage blank(QSize size, bool alpha = false)
{
    QImage image(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(Qt::transparent);
    return image;
}

// The gradient runs from the area's top-left to its bottom-left, so colour changes only with y,
// and its stops span just this rectangle rather than the whole image.
void fillVertical(QPainter& painter, QRectF area, QColor top, QColor bottom)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(area, gradient);
}

// A ridge line made of a few summed sine waves, filled down to the bottom edge.
QPainterPath ridge(QSizeF size, double baseline, double amplitude, double phase, int waves)
{
    QPainterPath path;
    // Starting at the bottom-left corner and ending at the bottom-right lets closeSubpath turn the
    // wavy line into a solid band reaching the bottom edge.
    path.moveTo(0, size.height());
    // 201 samples from x = 0 to x = width inclusive, so the line meets both side edges.
    for (int step = 0; step <= 200; ++step) {
        const double x = size.width() * step / 200.0;
        // t runs from 0 to 2π across the width, so `waves` is the number of full periods of the
        // main term.
        const double t = x / size.width() * M_PI * 2;
        // The weights 0.6, 0.3 and 0.1 sum to 1, so y stays within baseline ± amplitude; with
        // baseline 0.58h and amplitude 0.08h the edge lies between 0.50h and 0.66h.
        const double y = baseline - amplitude * (0.6 * std::sin(t * waves + phase) +
                                                 0.3 * std::sin(t * waves * 2.3 + phase * 1.7) +
                                                 0.1 * std::sin(t * waves * 5.1 + phase * 0.3));
        path.lineTo(x, y);
    }
    path.lineTo(size.width(), size.height());
    path.closeSubpath();
    return path;
}

// Jagged peaks for mountains, with a deterministic random walk.
QPainterPath peaks(QSizeF size, double baseline, double height, quint32 seed)
{
    // A fixed seed gives the same walk on every call with that seed.
    QRandomGenerator random(seed);
    QPainterPath path;
    path.moveTo(0, size.height());
    double y = baseline;
    // Vertices sit 40 px apart and run past the right edge; for width 100 they fall at x = 0, 40,
    // 80 and 120.
    for (double x = 0; x <= size.width() + 40; x += 40) {
        // Each step moves the edge by at most ±0.25 × height.
        y += (random.generateDouble() - 0.5) * height * 0.5;
        // Since y grows downward, clamping keeps the peaks between `height` above the baseline and
        // the baseline itself; the walk starts at the lowest allowed level.
        y = qBound(baseline - height, y, baseline);
        path.lineTo(x, y);
    }
    path.lineTo(size.width(), size.height());
    path.closeSubpath();
    return path;
}

// The halo reaches three times the disc radius, fading from alpha 110 to transparent; the solid
// disc is drawn after it so it sits on top. Leaves the pen cleared and the brush set to `colour`.
void drawSun(QPainter& painter, QPointF centre, double radius, QColor colour)
{
    QRadialGradient glow(centre, radius * 3);
    QColor halo = colour;
    halo.setAlpha(110);
    glow.setColorAt(0, halo);
    glow.setColorAt(1, Qt::transparent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius * 3, radius * 3);
    painter.setBrush(colour);
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

QImage drawHillsAtSunset(QSize size)
{
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size;
    fillVertical(painter, QRectF(QPointF(), s), QColor(58, 72, 140), QColor(250, 170, 110));
    drawSun(painter, QPointF(s.width() * 0.68, s.height() * 0.52), s.height() * 0.07,
            QColor(255, 226, 160));
    const QColor hills[] = {QColor(120, 86, 120), QColor(88, 66, 104), QColor(58, 50, 80),
                            QColor(34, 34, 54)};
    // Four ridges with baselines at 0.58h, 0.68h, 0.78h and 0.88h, getting darker and busier (2 to
    // 5 waves), so nearer hills overlap farther ones.
    for (int layer = 0; layer < 4; ++layer) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(hills[layer]);
        painter.drawPath(
            ridge(s, s.height() * (0.58 + layer * 0.1), s.height() * 0.08, layer * 1.3, 2 + layer));
    }
    return image;
}

QImage drawMountainPanorama(QSize size)
{
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size;
    fillVertical(painter, QRectF(QPointF(), s), QColor(120, 170, 230), QColor(225, 238, 248));
    const QColor ranges[] = {QColor(150, 170, 200), QColor(100, 124, 160), QColor(64, 90, 110),
                             QColor(48, 96, 70)};
    // Baselines fall at 0.55h, 0.67h, 0.79h and 0.91h with seeds 7 to 10; with peaks clamped to
    // 0.35h above each baseline, the front range's edge lies between 0.56h and 0.91h.
    for (int layer = 0; layer < 4; ++layer) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ranges[layer]);
        painter.drawPath(
            peaks(s, s.height() * (0.55 + layer * 0.12), s.height() * 0.35, quint32(7 + layer)));
    }
    return image;
}

QImage drawLakeReflection(QSize size)
{
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size;
    // For a height of 400 the shore sits at 220, splitting sky from water.
    const double shore = s.height() * 0.55;
    // The landscape above the shore is rendered once into its own image so it can be drawn twice,
    // upright and flipped.
    QImage scene = blank(QSize(size.width(), int(shore)));
    {
        // The inner scope ends this painter before `scene` is read below, so its painting is
        // finished when copied.
        QPainter top(&scene);
        top.setRenderHint(QPainter::Antialiasing);
        fillVertical(top, QRectF(0, 0, s.width(), shore), QColor(170, 200, 235),
                     QColor(250, 225, 200));
        drawSun(top, QPointF(s.width() * 0.3, shore * 0.45), shore * 0.08, QColor(255, 245, 215));
        top.setPen(Qt::NoPen);
        top.setBrush(QColor(70, 110, 90));
        top.drawPath(ridge(QSizeF(s.width(), shore), shore * 0.8, shore * 0.12, 0.4, 3));
    }
    painter.drawImage(0, 0, scene);
    // The water shows the scene mirrored, darker and bluer.
    painter.drawImage(QRectF(0, shore, s.width(), s.height() - shore), scene.mirrored(false, true),
                      QRectF(0, 0, s.width(), shore));
    // A translucent gradient, alpha 90 at the shore rising to 200 at the bottom, darkens and tints
    // the reflection.
    fillVertical(painter, QRectF(0, shore, s.width(), s.height() - shore), QColor(30, 60, 110, 90),
                 QColor(20, 40, 80, 200));
    painter.setPen(QPen(QColor(255, 255, 255, 60), s.height() * 0.003));
    for (int line = 1; line < 12; ++line) {
        const double y = shore + (s.height() - shore) * line / 12.0;
        painter.drawLine(QPointF(s.width() * 0.1 * (line % 4), y),
                         QPointF(s.width() * (0.5 + 0.04 * line), y));
    }
    return image;
}

QImage drawNightSky(QSize size)
{
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size;
    fillVertical(painter, QRectF(QPointF(), s), QColor(8, 12, 38), QColor(40, 50, 100));
    // Fixed seed, so star positions, sizes and brightness repeat.
    QRandomGenerator random(2024);
    painter.setPen(Qt::NoPen);
    for (int star = 0; star < 300; ++star) {
        // Stars stay in the top 75% of the sky, with radii from 0.6 to 2.2 and alpha from 120 to
        // 254.
        const QPointF at(random.bounded(s.width()), random.bounded(s.height() * 0.75));
        const double radius = 0.6 + random.bounded(1.6);
        painter.setBrush(QColor(255, 255, 230, 120 + random.bounded(135)));
        painter.drawEllipse(at, radius, radius);
    }
    const QPointF moon(s.width() * 0.78, s.height() * 0.22);
    const double radius = s.height() * 0.08;
    QPainterPath disc;
    disc.addEllipse(moon, radius, radius);
    QPainterPath shadow;
    // Subtracting a slightly smaller disc shifted right by 0.45r and up by 0.2r from the full disc
    // leaves a crescent lit on its left side.
    shadow.addEllipse(moon + QPointF(radius * 0.45, -radius * 0.2), radius * 0.9, radius * 0.9);
    QRadialGradient glow(moon, radius * 2.5);
    glow.setColorAt(0, QColor(240, 236, 210, 70));
    glow.setColorAt(1, Qt::transparent);
    painter.setBrush(glow);
    // The glow is drawn before the crescent so the crescent paints over its centre.
    painter.drawEllipse(moon, radius * 2.5, radius * 2.5);
    painter.setBrush(QColor(240, 236, 210));
    painter.drawPath(disc.subtracted(shadow));
    painter.setBrush(QColor(10, 14, 26));
    // The dark foreground ridge comes last so it hides any stars near the bottom.
    painter.drawPath(ridge(s, s.height() * 0.86, s.height() * 0.06, 2.0, 2));
    return image;
}

QImage drawLighthouse(QSize size)
{
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size;
    fillVertical(painter, QRectF(QPointF(), s), QColor(150, 200, 240), QColor(235, 245, 250));
    // The sea covers the bottom 30% of the image, over the sky gradient.
    fillVertical(painter, QRectF(0, s.height() * 0.7, s.width(), s.height() * 0.3),
                 QColor(40, 110, 160), QColor(20, 60, 110));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 80, 70));
    painter.drawEllipse(
        QRectF(s.width() * 0.2, s.height() * 0.66, s.width() * 0.6, s.height() * 0.12));
    // Tower: a tapering body with red bands.
    const double base = s.height() * 0.72;
    // The tower runs from 0.72h up to 0.25h and narrows from 0.18w wide at the base to 0.11w at
    // the top.
    const double top = s.height() * 0.25;
    const double cx = s.width() * 0.5;
    QPolygonF body;
    body << QPointF(cx - s.width() * 0.09, base) << QPointF(cx - s.width() * 0.055, top)
         << QPointF(cx + s.width() * 0.055, top) << QPointF(cx + s.width() * 0.09, base);
    painter.setBrush(QColor(245, 245, 240));
    painter.drawPolygon(body);
    // The clip is set between save and restore so only the bands are confined to the tower
    // outline, not the gallery, lamp or roof.
    painter.save();
    QPainterPath clip;
    clip.addPolygon(body);
    painter.setClipPath(clip);
    for (int band = 0; band < 4; ++band) {
        // Bands fill the odd eighths of the tower height, so four red bands alternate with white
        // and the lowest ends at the base; each rectangle spans the full width and the clip trims
        // it.
        const double y = top + (base - top) * (band * 2 + 1) / 8.0;
        painter.fillRect(QRectF(0, y, s.width(), (base - top) / 8.0), QColor(200, 50, 50));
    }
    painter.restore();
    painter.setBrush(QColor(60, 60, 70));
    // A gallery 0.015h thick sits right on top of the tower body.
    painter.drawRect(QRectF(cx - s.width() * 0.07, top - s.height() * 0.015, s.width() * 0.14,
                            s.height() * 0.015));
    painter.setBrush(QColor(255, 230, 140));
    // The lamp room spans 0.055h, from 0.07h above the top down to the gallery.
    painter.drawRect(QRectF(cx - s.width() * 0.04, top - s.height() * 0.07, s.width() * 0.08,
                            s.height() * 0.055));
    painter.setBrush(QColor(200, 50, 50));
    // The roof triangle rises from the lamp room's top edge to a point 0.11h above the tower top.
    painter.drawPolygon(QPolygonF() << QPointF(cx - s.width() * 0.06, top - s.height() * 0.07)
                                    << QPointF(cx, top - s.height() * 0.11)
                                    << QPointF(cx + s.width() * 0.06, top - s.height() * 0.07));
    return image;
}

QImage drawOverlappingCircles(QSize size)
{
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size;
    fillVertical(painter, QRectF(QPointF(), s), QColor(248, 244, 236), QColor(230, 224, 214));
    painter.setPen(Qt::NoPen);
    // Multiply is switched on after the background, so only the circles combine: overlaps darken
    // to the product of their colours.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    const QColor colours[] = {QColor(240, 120, 120), QColor(120, 200, 160), QColor(120, 150, 240),
                              QColor(250, 210, 100), QColor(200, 130, 220)};
    for (int circle = 0; circle < 5; ++circle) {
        // Five centres at 72° steps on a ring of 0.17 of the width and height around the middle,
        // each ellipse 0.25w by 0.25h in radius.
        const double angle = circle * 2 * M_PI / 5;
        const QPointF centre(s.width() * (0.5 + 0.17 * std::cos(angle)),
                             s.height() * (0.5 + 0.17 * std::sin(angle)));
        painter.setBrush(colours[circle]);
        painter.drawEllipse(centre, s.width() * 0.25, s.height() * 0.25);
    }
    return image;
}

QImage drawDiagonalStripes(QSize size)
{
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size;
    painter.fillRect(QRectF(QPointF(), s), QColor(250, 246, 238));
    const double width = s.width() / 12;
    // Stripe offsets start at −w so bands that begin left of the image still sweep across its left
    // part.
    for (int stripe = -12; stripe < 24; ++stripe) {
        // Adding 1.0 keeps the fmod argument positive; stripe −12 gets hue 0.13 and stripe 23 gets
        // 0.355.
        QColor colour = QColor::fromHsvF(std::fmod(0.55 + stripe * 0.035 + 1.0, 1.0), 0.45, 0.92);
        QPolygonF band;
        const double x = stripe * width;
        // Each band is a parallelogram shifted right by the image height between bottom and top,
        // 0.6 of the stripe spacing thick, leaving background gaps.
        band << QPointF(x, s.height()) << QPointF(x + s.height(), 0)
             << QPointF(x + s.height() + width * 0.6, 0) << QPointF(x + width * 0.6, s.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(band);
    }
    return image;
}

QImage drawMosaicTiles(QSize size)
{
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size;
    painter.fillRect(QRectF(QPointF(), s), QColor(60, 56, 52));
    const int columns = 8;
    const double tile = s.width() / columns;
    // Rounding up lets the last row run past the bottom edge; an 800×500 image gives 100 px tiles
    // and 5 rows.
    const int rows = int(std::ceil(s.height() / tile));
    // Two random draws per tile in fixed row-major order keep the colours repeatable.
    QRandomGenerator random(99);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const double hue =
                std::fmod(0.05 + row * 0.02 + column * 0.01 + random.bounded(0.06), 1.0);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromHsvF(hue, 0.35 + random.bounded(0.3), 0.85));
            // Each tile is inset by 6% of its side on every edge, leaving grout between tiles.
            const QRectF cell(column * tile + tile * 0.06, row * tile + tile * 0.06, tile * 0.88,
                              tile * 0.88);
            // Tiles on every third diagonal are round; the rest are rounded squares.
            if ((row + column) % 3 == 0)
                painter.drawEllipse(cell);
            else
                painter.drawRoundedRect(cell, tile * 0.12, tile * 0.12);
        }
    }
    return image;
}

QImage drawBubbles(QSize size)
{
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size;
    fillVertical(painter, QRectF(QPointF(), s), QColor(40, 150, 190), QColor(10, 60, 110));
    QRandomGenerator random(5);
    for (int bubble = 0; bubble < 40; ++bubble) {
        const QPointF centre(random.bounded(s.width()), random.bounded(s.height()));
        // Radii range from 4 px to 4 + 0.1h, and centres can fall anywhere, so bubbles may be cut
        // by the edges.
        const double radius = 4 + random.bounded(s.height() * 0.1);
        // Moving the gradient centre up-left by 0.4r puts the bright highlight off-centre.
        QRadialGradient shine(centre - QPointF(radius * 0.4, radius * 0.4), radius * 1.4);
        shine.setColorAt(0, QColor(255, 255, 255, 200));
        shine.setColorAt(0.4, QColor(200, 240, 255, 70));
        shine.setColorAt(1, QColor(255, 255, 255, 20));
        painter.setPen(QPen(QColor(230, 250, 255, 150), 1));
        painter.setBrush(shine);
        painter.drawEllipse(centre, radius, radius);
    }
    return image;
}

QImage drawWaveBands(QSize size)
{
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size;
    painter.fillRect(QRectF(QPointF(), s), QColor(252, 248, 240));
    // Eight ridges with baselines from 0.15h to 0.92h; each one covers the lower part of the
    // previous, leaving a visible wavy stripe of each colour while hue rises and value falls.
    for (int band = 0; band < 8; ++band) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsvF(0.08 + band * 0.07, 0.5, 0.95 - band * 0.05));
        painter.drawPath(
            ridge(s, s.height() * (0.15 + band * 0.11), s.height() * 0.06, band * 0.8, 2));
    }
    return image;
}

QImage drawFlowerIcon(int side)
{
    // A transparent square canvas; only the petals and centre are painted.
    QImage image = blank(QSize(side, side), true);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(side / 2.0, side / 2.0);
    painter.setPen(Qt::NoPen);
    for (int petal = 0; petal < 6; ++petal) {
        // save/restore resets the transform for each petal, so rotations do not add up.
        painter.save();
        painter.translate(centre);
        painter.rotate(petal * 60);
        painter.setBrush(QColor::fromHsvF(0.92, 0.45 + 0.05 * (petal % 2), 0.98));
        // Each petal reaches from 0.46 to 0.10 of the side above the centre before rotation; the
        // centre disc, radius 0.13, covers their inner ends.
        painter.drawEllipse(QRectF(-side * 0.12, -side * 0.46, side * 0.24, side * 0.36));
        painter.restore();
    }
    painter.setBrush(QColor(250, 200, 60));
    painter.drawEllipse(centre, side * 0.13, side * 0.13);
    return image;
}

QImage drawBalloon(QSize size)
{
    // Only the envelope, ropes and basket are painted on the transparent canvas.
    QImage image = blank(size, true);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size;
    const QRectF envelope(s.width() * 0.3, s.height() * 0.05, s.width() * 0.4, s.height() * 0.55);
    // Shifting the gradient centre left by 0.15 of the envelope width shades the right side
    // darker.
    QRadialGradient shade(envelope.center() - QPointF(envelope.width() * 0.15, 0),
                          envelope.width() * 0.7);
    shade.setColorAt(0, QColor(255, 140, 120));
    shade.setColorAt(1, QColor(200, 50, 60));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(envelope);
    painter.setPen(QPen(QColor(90, 70, 60), 1.5));
    const double basketTop = s.height() * 0.78;
    // Ropes start 6 px above the envelope bottom, a quarter of its width in from each side, and
    // end at 0.46w and 0.54w, inside the basket's 0.45w to 0.55w span.
    painter.drawLine(QPointF(envelope.left() + envelope.width() * 0.25, envelope.bottom() - 6),
                     QPointF(s.width() * 0.46, basketTop));
    painter.drawLine(QPointF(envelope.right() - envelope.width() * 0.25, envelope.bottom() - 6),
                     QPointF(s.width() * 0.54, basketTop));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 100, 60));
    painter.drawRoundedRect(QRectF(s.width() * 0.45, basketTop, s.width() * 0.1, s.height() * 0.1),
                            3, 3);
    return image;
}

QImage drawRainbowArcs(QSize size)
{
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size;
    fillVertical(painter, QRectF(QPointF(), s), QColor(200, 228, 250), QColor(245, 250, 255));
    // The centre sits below the bottom edge at 1.05h, so only the tops of the arcs show.
    const QPointF centre(s.width() / 2, s.height() * 1.05);
    const double outer = s.height() * 0.9;
    const double band = outer * 0.07;
    // Seven discs shrinking by 0.063h each, largest first, so each leaves a ring of its colour;
    // hues run from 0 up to 0.8.
    for (int arc = 0; arc < 7; ++arc) {
        const double radius = outer - arc * band;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsvF(arc / 7.5, 0.6, 0.97));
        painter.drawEllipse(centre, radius, radius);
    }
    painter.setBrush(QColor(215, 236, 252));
    // The innermost disc, 0.51 of the outer radius, fills the centre with a sky colour so the arcs
    // form rings.
    painter.drawEllipse(centre, outer - 7 * band, outer - 7 * band);
    painter.setBrush(QColor(110, 180, 90));
    // The ground ridge is drawn last and hides the arcs' lower ends.
    painter.drawPath(ridge(s, s.height() * 0.9, s.height() * 0.05, 0.5, 2));
    return image;
}
