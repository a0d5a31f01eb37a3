#pragma once

#include "platform/MemoryPrinter.h"

#include <vector>

// While it lives, TForm::Print draws on pages in memory of the given resolution
// instead of a printer's, so that tests see what would be printed.
class PrintCapture {
public:
    using Page = MemoryPrinter::Page;

    explicit PrintCapture(int dotsPerInch);
    ~PrintCapture();
    PrintCapture(const PrintCapture&) = delete;
    PrintCapture& operator=(const PrintCapture&) = delete;

    // Every page printed while the capture lives, in order.
    const std::vector<Page>& Pages() const;
    // The print jobs started while it lives.
    int Jobs() const;

private:
    MemoryPrinter printer_;
};
