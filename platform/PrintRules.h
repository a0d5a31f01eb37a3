#pragma once

#include <cmath>

// What every backend's print shares: its scale, the memory printer's page and the
// texts of the failures a person is shown.
namespace print_rules {

// The window's design density: a print has the size the window has on such a screen.
constexpr int kPixelsPerInch = 96;

// A4 in inches, the page of the memory printer.
constexpr double kPageWidthInches = 8.27;
constexpr double kPageHeightInches = 11.69;

inline int PrinterDots(int pixels, int printerDotsPerInch) {
    return static_cast<int>(
        std::lround(static_cast<double>(pixels) * printerDotsPerInch / kPixelsPerInch));
}

inline int PageDots(double inches, int dotsPerInch) {
    return static_cast<int>(inches * dotsPerInch);
}

constexpr const char* kNoPrinter = "Es ist kein Drucker installiert.";
constexpr const char* kCannotStart = "Der Druck kann nicht beginnen.";
constexpr const char* kFailed = "Der Druck ist fehlgeschlagen.";

} // namespace print_rules
