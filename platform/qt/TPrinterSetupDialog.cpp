#include "platform/TPrinterSetupDialog.h"

#include "platform/TControl.h"
#include "platform/qt/Native.h"
#include "platform/qt/PrinterChoiceDialog.h"
#include "platform/qt/Printers.h"

bool TPrinterSetupDialog::Execute() {
    QPrinter& printer = Printer();
    auto* owner = dynamic_cast<TControl*>(Owner());
    // The printer stays as it was until OK.
    PrinterChoiceDialog dialog(printer, owner ? NativeWidget(*owner).window() : nullptr);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    dialog.ApplyTo(printer);
    return true;
}
