#include "platform/TPrinterSetupDialog.h"

#include "platform/TControl.h"
#include "platform/qt/Native.h"
#include "platform/qt/Printers.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// What Qt's dialog changes on its printer while the user picks, before OK or
// cancel.
struct PrinterChoice {
    QPrinter::OutputFormat format;
    QString printerName;
    QString outputFileName;
    QPageLayout pageLayout;
    QPrinter::PaperSource paperSource;
    QPrinter::ColorMode colorMode;
    QPrinter::DuplexMode duplex;
    int copyCount;
};

PrinterChoice ChoiceOf(const QPrinter& printer) {
    return {printer.outputFormat(), printer.printerName(), printer.outputFileName(),
            printer.pageLayout(),   printer.paperSource(), printer.colorMode(),
            printer.duplex(),       printer.copyCount()};
}

void Restore(QPrinter& printer, const PrinterChoice& choice) {
    printer.setOutputFormat(choice.format);
    if (choice.format == QPrinter::NativeFormat) {
        printer.setPrinterName(choice.printerName);
    } else {
        printer.setOutputFileName(choice.outputFileName);
    }
    printer.setPageLayout(choice.pageLayout);
    printer.setPaperSource(choice.paperSource);
    printer.setColorMode(choice.colorMode);
    printer.setDuplex(choice.duplex);
    printer.setCopyCount(choice.copyCount);
}

} // namespace

bool TPrinterSetupDialog::Execute() {
    QPrinter& printer = Printer();
    const PrinterChoice before = ChoiceOf(printer);
    auto* owner = dynamic_cast<TControl*>(Owner());
    QPrintDialog dialog(&printer, owner ? NativeWidget(*owner).window() : nullptr);
    // Choosing a printer and its settings only: the window prints one page, to a printer.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() == QDialog::Accepted) {
        // Qt's dialog also offers copies, a page range and their order; the set-up
        // chooses the printer, paper and orientation, and a print is one page.
        printer.setCopyCount(1);
        printer.setCollateCopies(false);
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(0, 0);
        printer.setPageOrder(QPrinter::FirstPageFirst);
        return true;
    }
    Restore(printer, before);
    return false;
}
