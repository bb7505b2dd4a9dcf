/*
 * Converts between the live windows and a Collage value. captureCollage reads the sheet's picture
 * box, the elements lying on the sheet in the order sheet.controls() yields them (taken as
 * stacking places), and the main window's fields and menu ticks. applyCollage writes such a value
 * back: it destroys elements the collage lacks, creates missing ones by number, restacks only when
 * the order differs, then sets colours, cell fields and ticks. lookOf and applyLook carry a
 * label's appearance both ways; the viewer is read and written only when app.isLoaded(3) holds.
 */
#include "collage_windows.h"

#include "forms/controls.h"
#include "session/application.h"
#include "session/windows/main_window.h"
#include "session/windows/sheet_window.h"
#include "session/windows/viewer_window.h"

namespace tavro {
namespace {

// Styles collapse to flags: any back style but Opaque reads as not opaque, any border but Single
// as unbordered.
LabelLook lookOf(const Label& label)
{
    LabelLook look;
    look.box = QRectF(label.left(), label.top(), label.width(), label.height());
    look.visible = label.isVisible();
    look.text = label.caption();
    look.font = label.font();
    look.backColour = label.backColor();
    look.foreColour = label.foreColor();
    look.opaque = label.backStyle() == BackStyle::Opaque;
    look.bordered = label.borderStyle() == BorderStyle::Single;
    look.sizedToText = label.autoSize();
    return look;
}

void applyLook(Label& label, const LabelLook& look)
{
    // Sized to its text only at the end: the box is the one the text had when captured.
    label.setAutoSize(false);
    // Font and text are set only when they differ from the label's, and before the geometry so the
    // captured box is the one left.
    if (label.font() != look.font)
        label.setFont(look.font);
    if (label.caption() != look.text)
        label.setCaption(look.text);
    label.setBackColor(look.backColour);
    label.setForeColor(look.foreColour);
    label.setBackStyle(look.opaque ? BackStyle::Opaque : BackStyle::Transparent);
    label.setBorderStyle(look.bordered ? BorderStyle::Single : BorderStyle::None);
    label.setGeometry(look.box);
    label.setVisible(look.visible);
    label.setAutoSize(look.sizedToText);
}

int tickedItem(const MainWindow& main, const QString& array)
{
    // Walks the array's items from index 0 until findMenu returns null; gives the first checked
    // index, or -1 when none is checked.
    for (int i = 0; MenuItem* item = main.findMenu(array, i); ++i) {
        if (item->isChecked())
            return i;
    }
    return -1;
}

// The element already holding `number`, else whatever `make` creates for it.
template <class T, class Make> T& elementFor(ControlArray<T>& array, int number, Make&& make)
{
    if (T* existing = array.find(number))
        return *existing;
    return make(number);
}

} // namespace

Collage captureCollage(Application& app)
{
    Collage collage;
    MainWindow& main = app.mainWindow();
    SheetWindow& sheet = app.sheetWindow();

    const PictureBox& paper = sheet.Picture1;
    collage.sheet = QRectF(paper.left(), paper.top(), paper.width(), paper.height());
    collage.sheetColour = paper.backColor();
    collage.windowColour = sheet.backColor();
    collage.stripColour = main.Label11.backColor();
    // Without a loaded viewer its colour takes the window colour.
    collage.viewerColour = app.isLoaded(3) ? app.viewer().backColor() : collage.windowColour;

    // Stacking places among the sheet's elements, as the dump gives them.
    int place = 0;
    for (const Control* control : sheet.controls()) {
        if (!sheet.liesOnSheet(*control))
            continue;
        // Every control on the sheet takes a place, including ones skipped below, so z counts
        // positions among all of them.
        const int z = place++;
        if (control == &sheet.Label1) {
            collage.titleZ = z;
        } else if (control->index() <= 0) {
            continue;
        } else if (control->kind() == ControlKind::Image) {
            const auto& tile = static_cast<const ImageElement&>(*control);
            CollageTile entry;
            entry.number = tile.index();
            entry.box = QRectF(tile.left(), tile.top(), tile.width(), tile.height());
            entry.visible = tile.isVisible();
            entry.stretch = tile.stretch();
            entry.framed = tile.hasBorder();
            entry.z = z;
            entry.picture = tile.picture();
            collage.tiles.push_back(std::move(entry));
        } else if (control->kind() == ControlKind::Label) {
            collage.captions.push_back(
                {control->index(), z, lookOf(static_cast<const Label&>(*control))});
        }
    }
    // Sorted by number: keepOnly in applyCollage binary-searches these lists, and undo comparisons
    // match tiles and captions by position.
    auto byNumber = [](const auto& a, const auto& b) { return a.number < b.number; };
    std::sort(collage.tiles.begin(), collage.tiles.end(), byNumber);
    std::sort(collage.captions.begin(), collage.captions.end(), byNumber);

    collage.title = lookOf(sheet.Label1);
    collage.titleShown = app.module().titleshown == 1;
    collage.tileFramed = sheet.Imagex0.hasBorder();
    collage.captionTemplate = lookOf(sheet.Labelx0);

    collage.cellWidth = main.Text1.text();
    collage.cellHeight = main.Text2.text();
    collage.captionKind = main.labelno;
    collage.spacingMode = main.kankaku;
    collage.maxid = main.maxid;
    collage.rowLimit = main.sw;
    collage.lowestBottom = main.maxtop;
    for (const QString& array : collageMenuArrays())
        collage.menuTicks[array] = tickedItem(main, array);
    return collage;
}

void applyCollage(Application& app, const Collage& collage)
{
    MainWindow& main = app.mainWindow();
    SheetWindow& sheet = app.sheetWindow();

    // Tiles and captions that the collage does not have go first.
    auto keepOnly = [](auto& array, const auto& entries, auto destroy) {
        // `wanted` keeps the entries' order, which binary_search needs ascending; a collage from
        // captureCollage is sorted.
        std::vector<int> wanted;
        for (const auto& entry : entries)
            wanted.push_back(entry.number);
        for (int index : array.indexes()) {
            if (index > 0 && !std::binary_search(wanted.begin(), wanted.end(), index))
                destroy(index);
        }
    };
    keepOnly(sheet.Imagex, collage.tiles, [&](int index) { sheet.destroyTile(index); });
    keepOnly(sheet.Labelx, collage.captions, [&](int index) { sheet.destroyCaption(index); });

    // The template's border goes to the frame template in both the sheet and main windows.
    sheet.Imagex0.setBorder(collage.tileFramed);
    main.Imagex0.setBorder(collage.tileFramed);
    applyLook(sheet.Labelx0, collage.captionTemplate);

    std::vector<std::pair<int, Control*>> stacking{{collage.titleZ, &sheet.Label1}};
    for (const CollageTile& entry : collage.tiles) {
        ImageElement& tile =
            elementFor(sheet.Imagex, entry.number,
                       [&](int number) -> ImageElement& { return sheet.createTile(number); });
        tile.setStretch(entry.stretch);
        // The picture is replaced only when it differs, leaving an equal one untouched.
        if (!(tile.picture() == entry.picture))
            tile.setPicture(entry.picture);
        tile.setGeometry(entry.box);
        tile.setBorder(entry.framed);
        tile.setVisible(entry.visible);
        stacking.emplace_back(entry.z, &tile);
    }
    for (const CollageCaption& entry : collage.captions) {
        Label& caption = elementFor(sheet.Labelx, entry.number, [&](int number) -> Label& {
            return sheet.createCaption(number);
        });
        applyLook(caption, entry.look);
        stacking.emplace_back(entry.z, &caption);
    }
    applyLook(sheet.Label1, collage.title);
    app.module().titleshown = collage.titleShown ? 1 : 0;
    // Bringing each to the front in turn, lowest place first, rebuilds the order.
    std::stable_sort(stacking.begin(), stacking.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The on-sheet elements other than index 0, in their present order, to compare with the wanted
    // order.
    std::vector<const Control*> present;
    for (const Control* control : sheet.controls()) {
        if (sheet.liesOnSheet(*control) && control->index() != 0)
            present.push_back(control);
    }
    const bool sameOrder =
        std::equal(present.begin(), present.end(), stacking.begin(), stacking.end(),
                   [](const Control* a, const auto& b) { return a == b.second; });
    // When the order already matches, nothing is brought forward; otherwise every element is,
    // lowest place first, so the last ends on top.
    if (!sameOrder) {
        for (const auto& [z, control] : stacking)
            control->bringToFront();
    }

    // The sheet's box and the colours are set after the elements are in place.
    sheet.Picture1.setGeometry(collage.sheet);
    sheet.Picture1.setBackColor(collage.sheetColour);
    sheet.setBackColor(collage.windowColour);
    main.Label11.setBackColor(collage.stripColour);
    if (app.isLoaded(3)) {
        app.viewer().setBackColor(collage.viewerColour);
        app.viewer().Image1.setBorder(collage.tileFramed);
    }

    main.Text1.setText(collage.cellWidth);
    main.Text2.setText(collage.cellHeight);
    // The main window keeps these as 16-bit values; the collage's ints are narrowed on the way
    // back.
    main.labelno = static_cast<int16_t>(collage.captionKind);
    main.kankaku = static_cast<int16_t>(collage.spacingMode);
    main.maxid = static_cast<int16_t>(collage.maxid);
    main.sw = collage.rowLimit;
    main.maxtop = collage.lowestBottom;
    for (const auto& [array, ticked] : collage.menuTicks)
        main.tickOnly(array, ticked);
    // A selected tile that the collage lacks is no longer selected.
    bool isNumber = false;
    // Text in indexn2 that is not a number is left alone.
    const int selected = main.indexn2.toInt(&isNumber);
    if (isNumber && !sheet.Imagex.contains(selected)) {
        main.indexn2.clear();
        main.Label2.setCaption(QString());
    }
}

} // namespace tavro
