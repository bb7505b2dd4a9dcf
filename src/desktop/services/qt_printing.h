#pragma once

#include "services/services.h"

#include <functional>

class QPrinter;

namespace tavro::desktop {

// Qt's print preview, whose print button opens the platform's print dialog (CUPS
// printers, or a PDF file), in the user's language.
class QtPrinting : public Printing
{
public:
    bool print(const PrintJob& job) override;

    // The resolution the preview's pictures are painted at.
    static constexpr int PreviewDotsPerInch = 100;

    // A printer set up as `job` asks: its paper, margins and resolution.
    static void setUp(QPrinter& printer, const PrintJob& job);

    std::function<void()> beforeShowing;
};

} // namespace tavro::desktop
