#include "qt_printing.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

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
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&job](QPrinter* target) { job.paint(*target); });
    return preview.exec() == QDialog::Accepted;
}

} // namespace tavro::desktop
