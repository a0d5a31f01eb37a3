/*
 * Routes printing into an in-memory printer for the lifetime of a capture, set to the requested
 * resolution, and reports the pages and the job count it collected.
 */
#include "tests/support/PrintCapture.h"

#include "platform/win32/MemoryPrinter.h"

struct PrintCapture::Impl {
    MemoryPrinter printer;
    mutable std::vector<Page> pages;
};

PrintCapture::PrintCapture(int dotsPerInch) : impl_(new Impl) {
    impl_->printer.dotsPerInch = dotsPerInch;
    SetMemoryPrinter(&impl_->printer);
}

PrintCapture::~PrintCapture() {
    SetMemoryPrinter(nullptr);
    delete impl_;
}

// Rebuilt from the printer on each call, so a reference kept from an earlier call sees the latest
// pages.
const std::vector<PrintCapture::Page>& PrintCapture::Pages() const {
    impl_->pages.clear();
    for (const MemoryPrinter::Page& printed : impl_->printer.pages) {
        impl_->pages.push_back({printed.width, printed.height, printed.pixels});
    }
    return impl_->pages;
}

int PrintCapture::Jobs() const {
    return impl_->printer.jobs;
}
