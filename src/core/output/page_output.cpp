/*
 * Runs the sheet's two paper outputs, a PDF file and a print, along one path. readyToPrint stops
 * on a sheet with no tile, askPageChoices runs the page dialog modally, pageLayoutOf turns the
 * confirmed choices into a Qt page layout, and paintSheetPages draws the pages onto the device.
 * The PDF is written inside the progress step through a QPdfWriter over a piece sink, while
 * printing hands a PrintJob with a paint callback to the printing service. Both gather the files
 * that could not be decoded and name them in one message once the output succeeds.
 */
#include "page_output.h"

#include "output/page_painter.h"
#include "output/piece_sink_device.h"
#include "session/application.h"
#include "session/windows/page_dialog.h"
#include "session/windows/sheet_window.h"

#include <QFileInfo>
#include <QPdfWriter>

namespace tavro {
namespace {

const QString PdfTitle = QStringLiteral("PDFに書き出し");
const QString PrintTitle = QStringLiteral("印刷");

// The page dialog, modal; whether the user confirmed it.
bool askPageChoices(Application& app)
{
    app.pageDialog().showChoices();
    app.pageDialog().showModal();
    // Its close box unloads it, which cancels.
    return !app.hasEnded() && app.isLoaded(9) && app.pageDialog().accepted();
}

bool readyToPrint(Application& app, const QString& title)
{
    // A sheet with no visible tile on it stops the command before the page dialog opens, since the
    // caller checks this first.
    if (sheetHasTiles(app))
        return true;
    app.message(QStringLiteral("組写真に写真がありません。写真を配置してから実行してください。"),
                title);
    return false;
}

QPageLayout pageLayoutOf(const PageChoices& choices)
{
    // choices.paper must be a valid index into Papers.
    const Paper& paper = Papers[std::size_t(choices.paper)];
    // FuzzyMatch lets Qt take a standard page size when the millimetre size lies close to one,
    // keeping the given name.
    const QPageSize size(QSizeF(paper.widthMm, paper.heightMm), QPageSize::Millimeter,
                         paperName(choices.paper), QPageSize::FuzzyMatch);
    const double margin = choices.marginMm;
    return QPageLayout(size, choices.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

QString documentTitle(Application& app)
{
    const Label& title = app.sheetWindow().Label1;
    // A hidden or empty title gives the fallback, which then also names the suggested PDF file and
    // the print job.
    return title.isVisible() && !title.caption().isEmpty() ? title.caption()
                                                           : QStringLiteral("組写真");
}

// One message after the output, naming every photo printed from its tile's picture.
void tellUndecodable(Application& app, const QStringList& files, const QString& title)
{
    if (files.isEmpty())
        return;
    app.message(QStringLiteral("次の写真は読み込めなかったため、一覧表示の画像で出力しました。\n%1")
                    .arg(files.join(u'\n')),
                title);
}

} // namespace

void exportPdf(Application& app)
{
    if (!readyToPrint(app, PdfTitle) || !askPageChoices(app))
        return;
    const PageChoices choices = app.pageChoices();
    FileChoice choice;
    choice.purpose = FileChoice::Purpose::Save;
    choice.title = PdfTitle;
    choice.filterName = QStringLiteral("PDF");
    choice.patterns = {QStringLiteral("*.pdf")};
    choice.folder = app.module().savefolder;
    choice.suggestedName = documentTitle(app) + QStringLiteral(".pdf");
    const QString path = app.services().fileDialogs.chooseFile(choice);
    // An empty path is a cancelled file dialog: nothing is written and no message follows.
    if (path.isEmpty())
        return;

    FileSystem& files = app.services().files;
    const QString title = documentTitle(app);
    QStringList undecodable;
    QString error;
    bool saved = false;
    app.services().progress.run(
        QStringLiteral("PDFを書き出しています。しばらくお待ちください。"), [&] {
            saved = files.writeAtomicallyAsMade(
                path,
                [&](const FilePieceSink& sink) {
                    PieceSinkDevice device(sink);
                    QPdfWriter writer(&device);
                    // paintSheetPages reads this resolution back as the device's logical DPI, so
                    // the page boxes and each photo's decoded pixels are sized at it.
                    writer.setResolution(choices.dpi);
                    writer.setTitle(title);
                    writer.setCreator(ProductName);
                    // An unusable layout fails the save before any page is painted, and the
                    // failure message below follows.
                    if (!writer.setPageLayout(pageLayoutOf(choices)))
                        return false;
                    // The painter's end has written the whole document.
                    undecodable = paintSheetPages(app, writer, choices.pageNumbers);
                    return device.allWritten();
                },
                &error);
        });
    if (!saved) {
        app.message(QStringLiteral("PDFファイル %1 を保存できませんでした。\n%2")
                        .arg(QFileInfo(path).fileName(), error),
                    PdfTitle);
        return;
    }
    tellUndecodable(app, undecodable, PdfTitle);
}

void printSheet(Application& app)
{
    if (!readyToPrint(app, PrintTitle) || !askPageChoices(app))
        return;
    const PageChoices choices = app.pageChoices();
    QStringList undecodable;
    PrintJob job;
    job.title = documentTitle(app);
    job.layout = pageLayoutOf(choices);
    job.dotsPerInch = choices.dpi;
    // The preview paints as often as it is shown again; each file is named once.
    job.paint = [&](QPagedPaintDevice& device, int pictureDotsPerInch) {
        for (const QString& file :
             paintSheetPages(app, device, choices.pageNumbers, pictureDotsPerInch)) {
            if (!undecodable.contains(file))
                undecodable.append(file);
        }
    };
    // job.paint holds this function's locals by reference, so it must not be called after print
    // returns; only a print that went through is followed by the message.
    if (app.services().printing.print(job))
        tellUndecodable(app, undecodable, PrintTitle);
}

} // namespace tavro
