#include "platform/TPrinterSetupDialog.h"

#include "platform/TControl.h"
#include "platform/win32/Native.h"
#include "platform/win32/Printers.h"

#include <commdlg.h>

// The system's printer set-up: printer, paper and orientation. The dialog works on
// copies, so that a cancel leaves the current printer as it was.
bool TPrinterSetupDialog::Execute() {
    const PrinterChoice& current = CurrentPrinter();
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    if (auto* owner = dynamic_cast<TControl*>(Owner())) {
        dialog.hwndOwner = GetAncestor(NativeWindow(*owner), GA_ROOT);
    }
    dialog.hDevMode = CopyGlobal(current.devMode);
    dialog.hDevNames = CopyGlobal(current.devNames);
    dialog.Flags = PD_PRINTSETUP;
    if (PrintDlgW(&dialog)) {
        ChoosePrinter({dialog.hDevMode, dialog.hDevNames});
        return true;
    }
    for (HGLOBAL copy : {dialog.hDevMode, dialog.hDevNames}) {
        if (copy) {
            GlobalFree(copy);
        }
    }
    return false;
}
