/*
 * Handles the option menus. Each handler first marks the chosen item of its menu group with
 * tickOnly, so an out-of-range index is still ticked, and then applies the choice. Cell sizes fill
 * the main window's width and height fields. The sheet width resizes Picture1 and records it in
 * main.sw. Spacing stores the index in kankaku. The frame choice sets borders on the main window's
 * Imagex0, the sheet's Imagex0 and Labelx0, and the viewer's image.
 */
#include "sheet_options.h"

#include "base/numbers.h"
#include "session/application.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"
#include "session/windows/viewer_window.h"

#include <array>

namespace tavro {
namespace {

struct CellSize
{
    int width;
    int height;
};
// Presets are in twips, each 4:3 across to down; index 3 gives 4800 by 3600.
constexpr std::array<CellSize, 8> CellSizes = {{{2000, 1500},
                                                {2800, 2100},
                                                {3600, 2700},
                                                {4800, 3600},
                                                {7200, 5400},
                                                {9600, 7200},
                                                {10800, 8100},
                                                {12000, 9000}}};

// These are multiples of the screen width: with a screen 19200 twips wide, index 2 gives 28800.
constexpr std::array<double, 4> SheetWidthFactors = {1, 1.2, 1.5, 2};

} // namespace

void chooseCellSize(Application& app, int index)
{
    MainWindow& main = app.mainWindow();
    main.tickOnly(QStringLiteral("m21"), index);
    if (index < 0 || index >= static_cast<int>(CellSizes.size()))
        return;
    const CellSize& size = CellSizes[static_cast<std::size_t>(index)];
    main.Text1.setText(QString::number(size.width));
    main.Text2.setText(QString::number(size.height));
}

void chooseSheetWidth(Application& app, int index)
{
    MainWindow& main = app.mainWindow();
    main.tickOnly(QStringLiteral("scwid11"), index);
    if (index < 0 || index >= static_cast<int>(SheetWidthFactors.size()))
        return;
    const double screenWidth = app.services().screen.geometry().widthTwips();
    // The width is whole twips, halves to even; it is not limited to 16 bits, so wide
    // screens get their full multiple.
    const double width =
        roundHalfEven(screenWidth * SheetWidthFactors[static_cast<std::size_t>(index)]);
    PictureBox& sheet = app.sheetWindow().Picture1;
    sheet.setWidth(width);
    // Read back from the box so that main.sw holds the width the box actually took.
    main.sw = sheet.width();
}

void chooseSpacing(Application& app, int index)
{
    MainWindow& main = app.mainWindow();
    main.tickOnly(QStringLiteral("m221"), index);
    main.kankaku = static_cast<int16_t>(index);
}

void choosePictureFrame(Application& app, int index)
{
    MainWindow& main = app.mainWindow();
    main.tickOnly(QStringLiteral("m711"), index);
    // Only index 1 frames; every other index removes the frames.
    const bool framed = index == 1;
    main.Imagex0.setBorder(framed);
    SheetWindow& sheet = app.sheetWindow();
    sheet.Imagex0.setBorder(framed);
    sheet.Labelx0.setBorderStyle(framed ? BorderStyle::Single : BorderStyle::None);
    app.viewer().Image1.setBorder(framed);
}

} // namespace tavro
