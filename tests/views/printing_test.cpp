// The desktop's printing: a printer set up for a job takes its paper, orientation,
// margins and resolution (what the page painter lays pages out by); 「印刷...」 is on
// Ctrl+P in the menu bar and opens Qt's preview with the sheet's pages painted in it.
#include "program_fixture.h"

#include "session/windows/page_dialog.h"

#include <QApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

using namespace tavro;
using namespace tavro::desktop;

class PrintingTest : public QObject
{
    Q_OBJECT

private slots:
    void setsUpThePrinterForTheJob_data()
    {
        QTest::addColumn<QSizeF>("paperMm");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<double>("marginMm");
        QTest::addColumn<int>("dpi");
        QTest::newRow("A4 portrait, 300 dpi") << QSizeF(210, 297) << false << 10.0 << 300;
        QTest::newRow("L判 landscape, 600 dpi") << QSizeF(89, 127) << true << 5.0 << 600;
        QTest::newRow("はがき portrait, 150 dpi") << QSizeF(100, 148) << false << 0.0 << 150;
    }
    void setsUpThePrinterForTheJob()
    {
        QFETCH(QSizeF, paperMm);
        QFETCH(bool, landscape);
        QFETCH(double, marginMm);
        QFETCH(int, dpi);
        QTemporaryDir folder;
        PrintJob job;
        job.title = QStringLiteral("組写真");
        job.dotsPerInch = dpi;
        job.layout =
            QPageLayout(QPageSize(paperMm, QPageSize::Millimeter),
                        landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                        QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath("out.pdf"));
        QtPrinting::setUp(printer, job);

        QCOMPARE(printer.resolution(), dpi);
        QCOMPARE(printer.logicalDpiY(), dpi);
        const QPageLayout layout = printer.pageLayout();
        QCOMPARE(layout.orientation(), job.layout.orientation());
        const QSizeF turned = landscape ? paperMm.transposed() : paperMm;
        const QRectF full = layout.fullRect(QPageLayout::Millimeter);
        QVERIFY2(qAbs(full.width() - turned.width()) < 0.5 &&
                     qAbs(full.height() - turned.height()) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2").arg(full.width()).arg(full.height())));
        // The painter's pixels are the job's dots, inside the margins (L判 is taken as
        // 3.5 x 5 inches, a tenth of a millimetre less).
        const QRect paint = layout.paintRectPixels(dpi);
        QVERIFY(qAbs(paint.width() - (turned.width() - 2 * marginMm) / 25.4 * dpi) <
                0.25 / 25.4 * dpi + 1);
        QPainter painter;
        QVERIFY(painter.begin(&printer));
        QCOMPARE(painter.viewport().size(), paint.size());
        painter.end();
    }

    void previewsTheSheetsPages()
    {
        RunningProgram program({QStringLiteral("circles.jpg"), QStringLiteral("mosaic.jpg")});
        MainWindow& main = program.app->mainWindow();
        main.File1.setSelected({0, 1});
        main.Command7.userClick();
        program.settle();
        // The page dialog confirmed as it opens; the preview looked at, then closed.
        program.platform->modal.runLoop = [](Form& form) {
            static_cast<PageDialog&>(form).confirm();
        };
        int previewedPages = -1;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            auto* pages = preview->findChild<QPrintPreviewWidget*>();
            previewedPages = pages ? pages->pageCount() : 0;
            preview->reject();
        });
        poll.start(20);
        program.menu("print1").userClick();
        poll.stop();
        QCOMPARE(previewedPages, 1);
        QCOMPARE(program.messages.log().size(), 0);
    }

    void printsOnControlP()
    {
        RunningProgram program;
        QAction* print = program.action("print1");
        QVERIFY(print);
        QCOMPARE(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(print->text(), QStringLiteral("印刷..."));
    }
};

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
