/*
 * Builds Form4, a fixed-border grey window. It holds swatch 0 as the template label and a picture
 * box showing the built-in colour chart. load() clones the other swatches from the template in
 * rows and prints the palette numbers above the first row. dumpVariables writes out xc, yc and
 * every text printed on the window's surface.
 */
#include "colour_window.h"

#include "pictures/builtin_pictures.h"
#include "pictures/colour_chart.h"
#include "session/application.h"
#include "session/windows/swatch_colours.h"

#include <QJsonArray>

namespace tavro {
namespace {

// The window's own grey, entry 7 of the palette.
const Colour WindowGrey = standardColour(7);

} // namespace

ColourWindow::ColourWindow(Application& app)
    : Form(app, QStringLiteral("Form4"), QStringLiteral("背景色指定")),
      Labelx0(add<Label>(QStringLiteral("Labelx"), 0)), Labelx(addArray(Labelx0)),
      Picture1(add<PictureBox>(QStringLiteral("Picture1")))
{
    setBorder(FormBorder::Fixed);
    setClientGeometry(60, 345, 5460, 3300);
    openAtDefaultPlace();
    setBackColor(WindowGrey);

    Labelx0.setGeometry(120, 240, 280, 240);
    Labelx0.setBackColor(swatchColour(0));
    Labelx0.setFont({QStringLiteral("MS Sans Serif"), 8.25, false});

    Picture1.setGeometry(120, 2160, 5295, 1095);
    // The built-in chart, drawn afresh at a scaled screen's pixels.
    const QImage chart = colourChartImage();
    Picture1.setPicture(Picture::fromRenderer(chart, chart.size(), QStringLiteral("built-in"),
                                              drawColourChart, PictureKind::Drawing));
}

Label& ColourWindow::createSwatch(int index, Twips left, Twips top)
{
    // Index 0 is the template Labelx0 itself, so this is called only for indexes from 1 up. The
    // new swatch is made visible and coloured by its own index.
    Label& swatch = loadElement(Labelx, index);
    swatch.move(left, top);
    swatch.setVisible(true);
    swatch.setBackColor(swatchColour(index));
    return swatch;
}

void ColourWindow::load()
{
    // Row 0 carries the palette numbers above it; each swatch follows the previous one.
    printText(Labelx0.left(), 15, QStringLiteral("0"));
    // Each swatch's left is the previous one's right edge, so swatches touch. They must be made in
    // index order so that Labelx.at(index - 1) exists.
    for (int index = 1; index < SwatchesPerRow; ++index) {
        const Label& previous = Labelx.at(index - 1);
        const Label& swatch =
            createSwatch(index, previous.left() + previous.width(), Labelx0.top());
        printText(swatch.left(), 15, QString::number(index));
    }
    for (int row = 1; row * SwatchesPerRow < SwatchCount; ++row) {
        const int first = row * SwatchesPerRow;
        const Twips top = swatchRowTop(row);
        // Every later row starts at the template's left, at the top swatchRowTop gives, then
        // continues to the right as row 0 does.
        createSwatch(first, Labelx0.left(), top);
        for (int index = first + 1; index < first + SwatchesPerRow; ++index) {
            const Label& previous = Labelx.at(index - 1);
            createSwatch(index, previous.left() + previous.width(), top);
        }
    }
    // The prompt goes below the swatch rows and above the chart box, which starts at 2160.
    printText(150, 1820, QStringLiteral("指定色をクリックしてください。"));
}

void ColourWindow::dumpVariables(QJsonObject& out) const
{
    out[QStringLiteral("xc")] = xc;
    out[QStringLiteral("yc")] = yc;
    // What the load step wrote on the window, in order.
    QJsonArray printed;
    // Texts are listed in the order they were printed, so after load() the numbers of row 0 come
    // first and the prompt last.
    for (const SurfaceText& text : surface().texts) {
        QJsonObject entry;
        entry[QStringLiteral("X")] = numberJson(text.x);
        entry[QStringLiteral("Y")] = numberJson(text.y);
        entry[QStringLiteral("Text")] = text.text;
        printed.append(entry);
    }
    out[QStringLiteral("PrintedText")] = printed;
}

} // namespace tavro
