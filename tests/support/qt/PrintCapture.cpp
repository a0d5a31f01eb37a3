/*
 * Redirects printing into memory for tests. The constructor installs a MemoryPrinter at the given
 * resolution through SetMemoryPrinter, and the destructor uninstalls it before freeing it. Pages
 * and Jobs read what that printer has collected so far.
 */
#include "tests/support/PrintCapture.h"

#include "platform/qt/MemoryPrinter.h"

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

const std::vector<PrintCapture::Page>& PrintCapture::Pages() const {
    // The pages are rebuilt on every call, so a reference from an earlier call sees the newest
    // pages.
    impl_->pages.clear();
    for (const QImage& printed : impl_->printer.pages) {
        // Converting to ARGB32 lets every pixel be read as one QRgb, copied line by line from each
        // scan line.
        const QImage image = printed.convertToFormat(QImage::Format_ARGB32);
        Page page{image.width(), image.height(), {}};
        page.pixels.reserve(static_cast<std::size_t>(image.width()) * image.height());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            page.pixels.insert(page.pixels.end(), line, line + image.width());
        }
        impl_->pages.push_back(std::move(page));
    }
    return impl_->pages;
}

int PrintCapture::Jobs() const {
    return impl_->printer.jobs;
}
