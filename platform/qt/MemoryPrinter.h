#pragma once

#include <QImage>
#include <vector>

// Takes the printer's place while it is set, so that tests see the pages a print
// makes: each page an image of that resolution, white where nothing is drawn.
struct MemoryPrinter {
    int dotsPerInch = 300;
    int jobs = 0;
    std::vector<QImage> pages;
};

// nullptr: prints go to the printer.
void SetMemoryPrinter(MemoryPrinter* printer);
MemoryPrinter* CurrentMemoryPrinter();
