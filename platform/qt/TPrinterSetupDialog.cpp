/*
 * Opens the printer setup over the window of the owning control, or with no parent window.
 */
#include "platform/TPrinterSetupDialog.h"

#include "platform/TControl.h"
#include "platform/qt/Native.h"
#include "platform/qt/PrintModule.h"

bool TPrinterSetupDialog::Execute() {
    auto* owner = dynamic_cast<TControl*>(Owner());
    return SetUpPrinter(owner ? NativeWidget(*owner).window() : nullptr);
}
