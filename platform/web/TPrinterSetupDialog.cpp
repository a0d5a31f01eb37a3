#include "platform/TPrinterSetupDialog.h"

// The browser's print dialog holds the printer, paper and orientation and opens with
// the print itself.
bool TPrinterSetupDialog::Execute() {
    return true;
}
