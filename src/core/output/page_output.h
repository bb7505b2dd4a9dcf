#pragma once

namespace tavro {

class Application;

// 「PDFに書き出し...」: the page dialog, then a file name; the sheet is printed into a PDF
// file at the paper size chosen, written all or nothing.
void exportPdf(Application& app);
// 「印刷...」: the page dialog, then the platform's print dialog with a preview.
void printSheet(Application& app);

} // namespace tavro
