/*
 * Prints a form as a picture of its client area. ClientImage copies the on-screen pixels into a
 * 32-bit top-down buffer, and DrawOn stretches the buffer to a device's resolution. Print makes
 * one page: it goes to the current memory printer if there is one, or else to the system printer
 * as a GDI document. Failing to find the printer, to start the job or to finish it throws an
 * Exception with a message from print_rules.
 */
#include "platform/Exception.h"
#include "platform/MemoryPrinter.h"
#include "platform/PrintRules.h"
#include "platform/TForm.h"
#include "platform/win32/Native.h"
#include "platform/win32/Printers.h"

#include <cstring>

namespace {

using namespace print_rules;

// The client area as it is on the screen now, children included.
struct ClientImage {
    explicit ClientImage(HWND window) {
        // Pending paints are done first, so the copy shows the current content of the form and its
        // children.
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT area;
        GetClientRect(window, &area);
        width = area.right;
        height = area.bottom;
        // The size is computed in size_t so the product of width and height does not overflow int.
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        info = TopDown32(width, height);
        HDC screen = GetDCEx(window, nullptr, DCX_CACHE);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // If the section cannot be made, the pixels stay as resize left them, all zero.
        if (bitmap) {
            HDC memory = CreateCompatibleDC(screen);
            HGDIOBJ held = SelectObject(memory, bitmap);
            BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
            // GdiFlush ensures the BitBlt has written the bits before they are copied.
            GdiFlush();
            std::memcpy(pixels.data(), bits, pixels.size() * sizeof pixels[0]);
            SelectObject(memory, held);
            DeleteDC(memory);
            DeleteObject(bitmap);
        }
        ReleaseDC(window, screen);
    }

    // At the top-left corner of the printable area (the device's origin), scaled by
    // the device's resolution against the window's.
    bool DrawOn(HDC target, int dotsPerInchX, int dotsPerInchY) const {
        // HALFTONE smooths the scaling, and the brush origin must be set again after choosing it.
        SetStretchBltMode(target, HALFTONE);
        SetBrushOrgEx(target, 0, 0, nullptr);
        // PrinterDots turns the window's pixel size into device dots at the given resolution; the
        // whole image is the source.
        return StretchDIBits(target, 0, 0, PrinterDots(width, dotsPerInchX),
                             PrinterDots(height, dotsPerInchY), 0, 0, width, height, pixels.data(),
                             &info, DIB_RGB_COLORS, SRCCOPY) != 0;
    }

    int width = 0;
    int height = 0;
    BITMAPINFO info{};
    std::vector<std::uint32_t> pixels;
};

// Through a bitmap of GDI's own, the only memory it draws on.
void PrintToMemory(MemoryPrinter& memory, const ClientImage& image) {
    ++memory.jobs;
    MemoryPrinter::Page page = memory.BlankPage();
    const BITMAPINFO info = TopDown32(page.width, page.height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
        throw Exception(kCannotStart);
    }
    const std::size_t bytes = page.pixels.size() * sizeof page.pixels[0];
    // The blank page is copied into the section first, so the image is drawn onto the page's own
    // background.
    std::memcpy(bits, page.pixels.data(), bytes);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ held = SelectObject(dc, bitmap);
    image.DrawOn(dc, memory.dotsPerInch, memory.dotsPerInch);
    GdiFlush();
    // After the flush, the drawn bits go back into the page.
    std::memcpy(page.pixels.data(), bits, bytes);
    // GDI keeps no alpha (what it draws has zero there): the paper is opaque.
    for (std::uint32_t& pixel : page.pixels) {
        pixel |= 0xFF000000u;
    }
    SelectObject(dc, held);
    DeleteDC(dc);
    DeleteObject(bitmap);
    memory.pages.push_back(std::move(page));
}

} // namespace

// One job without a document title, one page.
void TForm::Print() {
    const ClientImage image(NativeWindow(*this));
    if (MemoryPrinter* memory = CurrentMemoryPrinter()) {
        PrintToMemory(*memory, image);
        return;
    }
    // A null DC means no printer is available.
    HDC printer = CreatePrinterDC();
    if (!printer) {
        throw Exception(kNoPrinter);
    }
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = L"";
    // StartDocW fails with a value of 0 or less; the DC is freed before the throw.
    if (StartDocW(printer, &document) <= 0) {
        DeleteDC(printer);
        throw Exception(kCannotStart);
    }
    // Each step runs only if the one before succeeded.
    bool printed = StartPage(printer) > 0 &&
                   image.DrawOn(printer, GetDeviceCaps(printer, LOGPIXELSX),
                                GetDeviceCaps(printer, LOGPIXELSY)) &&
                   EndPage(printer) > 0;
    // Any failure aborts the document instead of ending it, so no partial job is left queued.
    printed = printed ? EndDoc(printer) > 0 : (AbortDoc(printer), false);
    DeleteDC(printer);
    if (!printed) {
        throw Exception(kFailed);
    }
}
