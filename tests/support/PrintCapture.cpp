/*
 * Installs its MemoryPrinter at the given resolution while it lives, uninstalls it on destruction;
 * Pages and Jobs read from it.
 */
#include "tests/support/PrintCapture.h"

PrintCapture::PrintCapture(int dotsPerInch) {
    printer_.dotsPerInch = dotsPerInch;
    SetMemoryPrinter(&printer_);
}

PrintCapture::~PrintCapture() {
    SetMemoryPrinter(nullptr);
}

const std::vector<PrintCapture::Page>& PrintCapture::Pages() const {
    return printer_.pages;
}

int PrintCapture::Jobs() const {
    return printer_.jobs;
}
