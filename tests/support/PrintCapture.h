#pragma once

#include <cstdint>
#include <vector>

// While it lives, TForm::Print draws on pages in memory of the given resolution
// instead of a printer's, so that tests see what would be printed. Each backend
// implements it behind its print path.
class PrintCapture {
public:
    struct Page {
        int width = 0; // dots
        int height = 0;
        std::vector<std::uint32_t> pixels; // 0xAARRGGBB, row by row; white where nothing is drawn
    };

    explicit PrintCapture(int dotsPerInch);
    ~PrintCapture();
    PrintCapture(const PrintCapture&) = delete;
    PrintCapture& operator=(const PrintCapture&) = delete;

    // Every page printed while the capture lives, in order.
    const std::vector<Page>& Pages() const;
    // The print jobs started while it lives.
    int Jobs() const;

    struct Impl;

private:
    Impl* impl_;
};
