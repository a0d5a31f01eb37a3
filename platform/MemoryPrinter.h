#pragma once

#include <cstdint>
#include <vector>

// Takes the printer's place while it is set, so that tests see the pages a print
// makes: each page of that resolution, white where nothing is drawn. The backends
// paint on its pages with their own means.
struct MemoryPrinter {
    struct Page {
        int width = 0; // dots
        int height = 0;
        std::vector<std::uint32_t> pixels; // 0xAARRGGBB, row by row
    };

    // The memory printer's paper at its resolution, white and opaque.
    Page BlankPage() const;

    int dotsPerInch = 300;
    int jobs = 0;
    std::vector<Page> pages;
};

// nullptr: prints go to the printer.
void SetMemoryPrinter(MemoryPrinter* printer);
MemoryPrinter* CurrentMemoryPrinter();
