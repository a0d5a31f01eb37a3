/*
 * Holds the run's printer as the global memory handles PRINTDLGW returns. It starts with the
 * default printer. ChoosePrinter replaces the choice, taking ownership of the new handles and
 * freeing the old ones, and CreatePrinterDC makes a device context from whatever choice is held.
 */
#include "platform/win32/Printers.h"

#include <commdlg.h>
#include <cstring>

namespace {

void Free(PrinterChoice& choice) {
    if (choice.devMode) {
        GlobalFree(choice.devMode);
    }
    if (choice.devNames) {
        GlobalFree(choice.devNames);
    }
    // Clearing the choice leaves no handle that could be freed twice.
    choice = {};
}

} // namespace

PrinterChoice& CurrentPrinter() {
    static PrinterChoice current = [] {
        PRINTDLGW dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.Flags = PD_RETURNDEFAULT;
        // PD_RETURNDEFAULT returns the default printer's handles without showing a dialog; when it
        // fails, both handles stay null.
        return PrintDlgW(&dialog) ? PrinterChoice{dialog.hDevMode, dialog.hDevNames}
                                  : PrinterChoice{};
    }();
    return current;
}

void ChoosePrinter(PrinterChoice choice) {
    // CurrentPrinter is called first, so the default choice is made and then freed before it is
    // replaced.
    Free(CurrentPrinter());
    CurrentPrinter() = choice;
}

HGLOBAL CopyGlobal(HGLOBAL block) {
    if (!block) {
        return nullptr;
    }
    const SIZE_T size = GlobalSize(block);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy) {
        return nullptr;
    }
    // Both blocks are locked for the copy and unlocked after it; the copy is movable, like the
    // dialog's blocks.
    std::memcpy(GlobalLock(copy), GlobalLock(block), size);
    GlobalUnlock(block);
    GlobalUnlock(copy);
    return copy;
}

HDC CreatePrinterDC() {
    const PrinterChoice& choice = CurrentPrinter();
    if (!choice.devNames) {
        return nullptr;
    }
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(choice.devNames));
    // The DEVNAMES offsets count wide characters from the start of the block, hence the wchar_t
    // base.
    const auto* base = reinterpret_cast<const wchar_t*>(names);
    auto* mode = choice.devMode ? static_cast<DEVMODEW*>(GlobalLock(choice.devMode)) : nullptr;
    if (mode) {
        // The window prints one copy, whatever the driver's default.
        mode->dmCopies = 1;
        mode->dmFields |= DM_COPIES;
    }
    HDC printer =
        CreateDCW(base + names->wDriverOffset, base + names->wDeviceOffset, nullptr, mode);
    if (mode) {
        GlobalUnlock(choice.devMode);
    }
    GlobalUnlock(choice.devNames);
    return printer;
}
