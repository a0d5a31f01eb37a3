#include "platform/qt/PrintQueue.h"

#include "platform/Exception.h"
#include "platform/PrintRules.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <cups/cups.h>
#include <string>

namespace {

std::string Quoted(const QString& name) {
    return "\"" + name.toStdString() + "\"";
}

} // namespace

void CheckPrinterTakesJobs(const QPrinter& printer) {
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    if (toFile ? printer.outputFileName().isEmpty() : printer.printerName().isEmpty()) {
        throw Exception(print_rules::kNoPrinter);
    }
    if (toFile) {
        return;
    }
    const QPrinterInfo queue = QPrinterInfo::printerInfo(printer.printerName());
    if (queue.isNull()) {
        throw Exception("Der Drucker " + Quoted(printer.printerName()) + " ist nicht vorhanden.");
    }
    // A stopped queue takes the job and holds it: nothing would come out.
    if (queue.state() == QPrinter::Error) {
        throw Exception("Der Drucker " + Quoted(printer.printerName()) + " ist angehalten.");
    }
}

void CheckJobAccepted() {
    // Qt hands the job to the print system on this thread and ignores the answer.
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        throw Exception(std::string("Der Druckauftrag wurde abgelehnt: ") + cupsLastErrorString());
    }
}
