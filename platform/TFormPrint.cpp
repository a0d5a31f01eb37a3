#include "platform/Exception.h"
#include "platform/PrintQueue.h"
#include "platform/Printers.h"
#include "platform/TForm.h"

#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace {

// The window's design density: a print has the size the window has on such a screen.
constexpr double kPixelsPerInch = 96.0;

int PrinterDots(int pixels, int printerDotsPerInch) {
    return static_cast<int>(std::lround(pixels * printerDotsPerInch / kPixelsPerInch));
}

} // namespace

void TForm::Print() {
    QPrinter& printer = Printer();
    CheckPrinterTakesJobs(printer);
    // The client area as it is on the screen now: the visible page, its texts,
    // the frames and buttons; no title bar, no hidden page.
    const QImage image = grab().toImage();

    printer.setDocName(QString());
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw Exception("Der Druck kann nicht beginnen.");
    }
    // At the top-left corner of the printable area, scaled by the printer's
    // resolution against the window's.
    painter.drawImage(QRect(0, 0, PrinterDots(width(), printer.resolution()),
                            PrinterDots(height(), printer.resolution())),
                      image);
    if (!painter.end()) {
        throw Exception("Der Druck ist fehlgeschlagen.");
    }
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        CheckJobAccepted();
    }
}
