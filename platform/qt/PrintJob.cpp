/*
 * The print module's two entry points: printing an image on the shared printer, with each failure
 * turned into an Exception, and the set-up dialog that changes that printer only when confirmed.
 */
#include "platform/Exception.h"
#include "platform/PrintRules.h"
#include "platform/qt/ClientAreaDrawing.h"
#include "platform/qt/PrintModule.h"
#include "platform/qt/PrintQueue.h"
#include "platform/qt/PrinterChoiceDialog.h"
#include "platform/qt/Printers.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

using namespace print_rules;

void TessarelPrintImage(const QImage& image) {
    QPrinter& printer = Printer();
    CheckPrinterTakesJobs(printer);
    printer.setDocName(QString());
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw Exception(kCannotStart);
    }
    DrawClientArea(painter, image, printer.resolution());
    if (!painter.end()) {
        throw Exception(kFailed);
    }
    // Only a job sent to the print system can be refused there; output to a file has no queue to
    // ask.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        CheckJobAccepted();
    }
}

bool TessarelSetUpPrinter(QWidget* window) {
    QPrinter& printer = Printer();
    // The printer stays as it was until OK.
    PrinterChoiceDialog dialog(printer, window);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    dialog.ApplyTo(printer);
    return true;
}
