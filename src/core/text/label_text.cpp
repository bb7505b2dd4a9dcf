/*
 * Lays out label captions as lines and measures them. labelLines splits at line feeds and, given a
 * positive width, wraps each paragraph at line-break opportunities. drawLabelLines paints the
 * lines top down at a fixed line height. labelTextPixels sizes the lines by their advances, then
 * paints them on an alpha canvas and grows the size to reach any ink that spills past.
 */
#include "label_text.h"

#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace tavro {
namespace {

bool isBlank(QChar c)
{
    // The ideographic space counts as blank alongside space and tab.
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    return text.left(end);
}

void wrapInto(QStringList& lines, const QString& paragraph, const QFontMetricsF& metrics,
              double wrapWidth)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
    QString line;
    qsizetype start = 0;
    while (start < paragraph.size()) {
        breaks.setPosition(start);
        qsizetype end = breaks.toNextBoundary();
        // With no boundary ahead, the rest of the paragraph becomes one piece.
        if (end <= start)
            end = paragraph.size();
        const QString piece = paragraph.mid(start, end - start);
        start = end;
        const QString candidate = line + piece;
        // The first piece of a line is taken even if it is too wide, so an over-long word sits
        // alone and unbroken; trailing blanks are left out of the width test.
        if (line.isEmpty() ||
            metrics.horizontalAdvance(withoutTrailingBlanks(candidate)) <= wrapWidth) {
            line = candidate;
            continue;
        }
        lines.append(withoutTrailingBlanks(line));
        line = piece;
    }
    lines.append(withoutTrailingBlanks(line));
}

} // namespace

QStringList labelLines(const QString& caption, const QFontMetricsF& metrics, double wrapWidth)
{
    QStringList lines;
    for (const QString& paragraph : caption.split(u'\n')) {
        // An empty paragraph stays an empty line, so "a\n\nb" gives three lines and an empty
        // caption gives one.
        if (wrapWidth > 0 && !paragraph.isEmpty())
            wrapInto(lines, paragraph, metrics, wrapWidth);
        else
            lines.append(paragraph);
    }
    return lines;
}

double labelLineHeight(const QFontMetricsF& metrics)
{
    return metrics.height();
}

void drawLabelLines(QPainter& painter, const QStringList& lines, const QRectF& box,
                    Qt::Alignment horizontal, double lineHeight)
{
    const int flags =
        int(horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignTop | Qt::TextDontClip;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRectF lineBox(box.left(), box.top() + lineHeight * double(i), box.width(),
                             lineHeight);
        // Lines that would start at or below the box's bottom are not drawn.
        if (lineBox.top() >= box.bottom())
            break;
        painter.drawText(lineBox, flags, lines[i]);
    }
}

QSize labelTextPixels(const QStringList& lines, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double lineHeight = labelLineHeight(metrics);
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // For the advance box, a widest line of 40.2 and two lines of height 13.5 give 41 by 27.
    const QSize advance(static_cast<int>(std::ceil(widest)),
                        static_cast<int>(std::ceil(lineHeight * double(lines.size()))));
    if (widest <= 0)
        return advance;

    // Paint the lines with room around them and see where the ink ends.
    const int margin = static_cast<int>(std::ceil(lineHeight));
    QImage canvas(advance + QSize(2 * margin, 2 * margin), QImage::Format_Alpha8);
    canvas.fill(0);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        drawLabelLines(painter, lines, QRectF(QPointF(margin, margin), QSizeF(advance)),
                       Qt::AlignLeft, lineHeight);
    }
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        const uchar* row = canvas.constScanLine(y);
        for (int x = canvas.width() - 1; x >= 0; --x) {
            if (row[x] != 0) {
                right = std::max(right, x + 1 - margin);
                // Rows are scanned downward, so bottom ends as the lowest row with ink.
                bottom = y + 1 - margin;
                break;
            }
        }
    }
    // The result is never smaller than the advance box; ink to the left of it or above it does not
    // count.
    return advance.expandedTo(QSize(right, bottom));
}

} // namespace tavro
