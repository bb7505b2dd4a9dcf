#include "page_painter.h"

#include "base/side_by_side.h"
#include "forms/element_painter.h"
#include "forms/picture_controls.h"
#include "output/page_layout.h"
#include "pictures/picture_store.h"
#include "session/application.h"
#include "session/windows/sheet_window.h"
#include "text/fonts.h"

#include <QColorSpace>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <map>
#include <variant>

namespace tavro {
namespace {

// The foot of a page that holds its number.
constexpr double FooterMm = 8;

std::vector<const Control*> printedElements(const SheetWindow& sheet)
{
    std::vector<const Control*> elements;
    for (const Control* element : sheet.controls()) {
        if (element->isVisible() && sheet.liesOnSheet(*element))
            elements.push_back(element);
    }
    return elements;
}

// The photo at `pixels` for the page, or its tile's own picture when it cannot be decoded.
QImage printedPixels(PictureStore& store, const Picture& picture, QSize pixels, bool* failed)
{
    auto result = store.renditionNow(picture, pixels, PictureStore::Use::Print);
    QImage image;
    if (auto* decoded = std::get_if<QImage>(&result)) {
        image = std::move(*decoded);
    } else {
        *failed = true;
        image = picture.image();
    }
    // Larger than printed only costs bytes in the file.
    if (image.width() > pixels.width() + 1 || image.height() > pixels.height() + 1)
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace::SRgb)
        image.convertToColorSpace(QColorSpace::SRgb);
    // Opaque, so the writer can keep it as a JPEG.
    if (!image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

// One photo of a page: the pixels it takes in the print and, once decoded, its image.
struct PagePhoto
{
    Picture picture;
    QSize pixels;
    QImage image;
    bool failed = false;
};

// Decodes a page's photos side by side on a few threads of their own (the store decodes
// from any thread and keeps none of them), so a page costs what its slowest photos do.
void decodePhotos(PictureStore& store, std::vector<PagePhoto>& photos)
{
    runSideBySide(photos.size(), 1, [&](std::size_t i) {
        PagePhoto& photo = photos[i];
        try {
            photo.image = printedPixels(store, photo.picture, photo.pixels, &photo.failed);
        } catch (const std::exception&) {
            photo.failed = true;
            photo.image = photo.picture.image();
        }
    });
}

struct PageContext
{
    QPainter& painter;
    QSizeF sheetPixel;  // page units a sheet pixel takes, across and down
    double screenDpi;   // what the sheet's fonts are sized at
    QStringList failed; // the files that could not be decoded
};

// Where a tile's picture is drawn in its box: stretched to it, or at its natural size.
QSizeF shownSize(const PageContext& page, const ImageElement& image, const QRectF& box)
{
    const QSizeF natural = image.picture().naturalSize();
    return image.stretch() ? box.size()
                           : QSizeF(natural.width() * page.sheetPixel.width(),
                                    natural.height() * page.sheetPixel.height());
}

void paintImage(PageContext& page, const ImageElement& image, const QRectF& box,
                const PagePhoto* photo)
{
    QPainter& painter = page.painter;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    if (photo) {
        if (photo->failed && !page.failed.contains(photo->picture.source()))
            page.failed.append(photo->picture.source());
        if (!photo->image.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(box.topLeft(), shownSize(page, image, box)), photo->image);
        }
    }
    if (image.hasBorder()) {
        // In sheet pixels, so the frame is as thick as on screen.
        painter.translate(box.topLeft());
        painter.scale(page.sheetPixel.width(), page.sheetPixel.height());
        paintFrame(painter,
                   QRectF(0, 0, box.width() / page.sheetPixel.width(),
                          box.height() / page.sheetPixel.height()),
                   Qt::black);
    }
    painter.restore();
}

void paintCaption(PageContext& page, const Label& label, const QRectF& box)
{
    // Laid out in sheet pixels as the screen shows it, then scaled: the same lines and
    // breaks, as text in the page.
    QPainter& painter = page.painter;
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(page.sheetPixel.width(), page.sheetPixel.height());
    paintLabel(painter, label,
               QRectF(0, 0, box.width() / page.sheetPixel.width(),
                      box.height() / page.sheetPixel.height()),
               page.screenDpi);
    painter.restore();
}

void paintPageNumber(QPainter& painter, const QRectF& foot, int page, int pages, QColor background,
                     double dotsPerInch)
{
    painter.save();
    painter.setFont(FontCatalog::qfont({QStringLiteral("ＭＳ Ｐゴシック"), 9, false}, dotsPerInch));
    painter.setPen(background.lightnessF() < 0.5 ? Qt::white : Qt::black);
    painter.drawText(foot, Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("%1 / %2").arg(page).arg(pages));
    painter.restore();
}

} // namespace

bool sheetHasTiles(Application& app)
{
    const SheetWindow& sheet = app.sheetWindow();
    for (const Control* element : printedElements(sheet)) {
        if (element->kind() == ControlKind::Image)
            return true;
    }
    return false;
}

QStringList paintSheetPages(Application& app, QPagedPaintDevice& device, bool pageNumbers,
                            int pictureDotsPerInch)
{
    const SheetWindow& sheet = app.sheetWindow();
    const std::vector<const Control*> elements = printedElements(sheet);
    std::vector<SheetItem> items;
    std::map<int, int> tileItems; // tile index: its item
    int title = -1;
    for (const Control* element : elements) {
        if (element == &sheet.Label1)
            title = int(items.size());
        if (element->kind() == ControlKind::Image)
            tileItems[element->index()] = int(items.size());
        items.push_back(
            {QRectF(element->left(), element->top(), element->width(), element->height()), -1});
    }
    // A caption stays on the page of its tile.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto tile = tileItems.find(elements[i]->index());
        if (elements[i]->kind() == ControlKind::Label && elements[i] != &sheet.Label1 &&
            tile != tileItems.end())
            items[i].tiedTo = tile->second;
    }

    const double dpi = device.logicalDpiY();
    const QPageLayout layout = device.pageLayout();
    const QRectF paper = layout.fullRectPixels(int(dpi));
    const QRectF printable = layout.paintRectPixels(int(dpi));
    const double footer = pageNumbers ? FooterMm / 25.4 * dpi : 0;
    const PagePlan plan =
        planPages(items, title, QSizeF(printable.width(), printable.height() - footer));
    const ScreenGeometry screen = app.services().screen.geometry();
    const QColor background = toQColor(sheet.Picture1.backColor());
    const double pictureScale =
        pictureDotsPerInch > 0 ? std::min(1.0, pictureDotsPerInch / dpi) : 1.0;

    QPainter painter;
    if (!painter.begin(&device))
        return {};
    PageContext page{painter,
                     QSizeF(plan.scale * screen.twipsPerPixelX, plan.scale * screen.twipsPerPixelY),
                     1440.0 / screen.twipsPerPixelY,
                     {}};
    for (int number = 0; number < std::max(1, plan.pageCount); ++number) {
        if (number > 0)
            device.newPage();
        // This page's photos, decoded first; let go once the page is drawn.
        std::vector<PagePhoto> photos;
        std::vector<int> photoOf(elements.size(), -1);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (plan.placements[i].page != number || elements[i]->kind() != ControlKind::Image)
                continue;
            const auto& image = static_cast<const ImageElement&>(*elements[i]);
            if (image.picture().isNull())
                continue;
            const QSizeF shown = shownSize(page, image, plan.placements[i].box) * pictureScale;
            photoOf[i] = int(photos.size());
            photos.push_back(
                {image.picture(),
                 QSize(std::max(1, qRound(shown.width())), std::max(1, qRound(shown.height()))),
                 {},
                 false});
        }
        decodePhotos(app.pictureStore(), photos);

        // The painter's origin is the printable area's corner; the colour fills the paper.
        painter.fillRect(paper.translated(-printable.topLeft()), background);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const PagePlacement& placed = plan.placements[i];
            if (placed.page != number)
                continue;
            if (elements[i]->kind() == ControlKind::Image)
                paintImage(page, static_cast<const ImageElement&>(*elements[i]), placed.box,
                           photoOf[i] < 0 ? nullptr : &photos[std::size_t(photoOf[i])]);
            else if (elements[i]->kind() == ControlKind::Label)
                paintCaption(page, static_cast<const Label&>(*elements[i]), placed.box);
        }
        if (pageNumbers) {
            paintPageNumber(painter, QRectF(0, 0, printable.width(), printable.height()),
                            number + 1, plan.pageCount, background, dpi);
        }
    }
    painter.end();
    return page.failed;
}

} // namespace tavro
