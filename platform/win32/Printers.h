#pragma once

#include <windows.h>

// The printer every print of the run goes to, as the printer dialogs hand it over:
// the system's default printer until a set-up dialog is confirmed, then the one
// chosen there. Empty handles when there is no printer.
struct PrinterChoice {
    HGLOBAL devMode = nullptr;
    HGLOBAL devNames = nullptr;
};

// Made from the default printer on first use.
PrinterChoice& CurrentPrinter();
// Takes the handles of a confirmed choice; the previous ones are freed.
void ChoosePrinter(PrinterChoice choice);
// A copy of a global memory block (a choice the dialog may change); nullptr for none.
HGLOBAL CopyGlobal(HGLOBAL block);
// A device context for one copy on the current printer; nullptr when there is none.
HDC CreatePrinterDC();
