/*
 * Keeps one process-wide memory printer pointer, which SetMemoryPrinter replaces and
 * CurrentMemoryPrinter reads, and builds blank pages from print_rules' A4 sizes at the printer's
 * resolution.
 */
#include "platform/MemoryPrinter.h"

#include "platform/PrintRules.h"

namespace {

MemoryPrinter* current = nullptr;

} // namespace

MemoryPrinter::Page MemoryPrinter::BlankPage() const {
    Page page;
    // 8.27 inches at 300 dots per inch gives about 2481 dots; PageDots cuts any fraction off
    // rather than rounding it.
    page.width = print_rules::PageDots(print_rules::kPageWidthInches, dotsPerInch);
    page.height = print_rules::PageDots(print_rules::kPageHeightInches, dotsPerInch);
    // The sizes are widened to size_t before they are multiplied, so the pixel count cannot
    // overflow int; 0xFFFFFFFF is opaque white in AARRGGBB.
    page.pixels.assign(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height),
                       0xFFFFFFFFu);
    return page;
}

void SetMemoryPrinter(MemoryPrinter* printer) {
    current = printer;
}

MemoryPrinter* CurrentMemoryPrinter() {
    return current;
}
