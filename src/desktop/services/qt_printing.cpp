#include "qt_printing.h"

#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace tavro::desktop {

void QtPrinting::setUp(QPrinter& printer, const PrintJob& job)
{
    printer.setResolution(job.dotsPerInch);
    printer.setDocName(job.title);
    printer.setFullPage(false);
    printer.setPageLayout(job.layout);
}

bool QtPrinting::print(const PrintJob& job)
{
    if (beforeShowing)
        beforeShowing();
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, job);
    QPrintPreviewDialog preview(&printer);
    preview.setWindowTitle(QStringLiteral("印刷プレビュー"));
    // The preview records every page with its pictures: at a screen's resolution they
    // cost a fraction of the print's, however many pages there are.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&job](QPrinter* target) {
        const bool previewing = target->paintEngine()->type() == QPaintEngine::Picture;
        job.paint(*target,
                  previewing ? std::min(job.dotsPerInch, PreviewDotsPerInch) : job.dotsPerInch);
    });
    return preview.exec() == QDialog::Accepted;
}

} // namespace tavro::desktop
