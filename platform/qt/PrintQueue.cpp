#include "platform/qt/PrintQueue.h"

#include "platform/Exception.h"
#include "platform/PrintRules.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <cups/cups.h>
#include <dlfcn.h>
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
    // Qt hands the job to the print system on this thread and ignores the answer. The
    // print system's library is not linked: loading it and what it pulls in (TLS,
    // Kerberos, service discovery) was a sixth of the window's start. Qt's print plugin,
    // which handed the job over, has loaded it by now, so opening it finds the same
    // library and the same answer; where it cannot be opened, no job went to it.
    void* library = dlopen("libcups.so.2", RTLD_LAZY);
    if (!library) {
        return;
    }
    const auto lastError =
        reinterpret_cast<decltype(&cupsLastError)>(dlsym(library, "cupsLastError"));
    const auto lastErrorText =
        reinterpret_cast<decltype(&cupsLastErrorString)>(dlsym(library, "cupsLastErrorString"));
    const bool refused = lastError && lastErrorText && lastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
    const std::string reason = refused ? lastErrorText() : "";
    dlclose(library);
    if (refused) {
        throw Exception("Der Druckauftrag wurde abgelehnt: " + reason);
    }
}
