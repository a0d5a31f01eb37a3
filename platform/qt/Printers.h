#pragma once

class QPrinter;

// The printer every print of the run goes to: the system's default printer
// until a printer set-up dialog is confirmed, then the one chosen there. Made
// on first use; released when the application object goes.
QPrinter& Printer();
