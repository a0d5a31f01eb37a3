#pragma once

// Printing through Qt's print support lives in a module of its own, which the window
// loads at its first print: a start then does not load the print support. These are
// the module's entry points; they throw Exception as the layer does.
class QImage;
class QWidget;

extern "C" {

// Prints image on the current printer (Printers.h), scaled by its resolution.
void TessarelPrintImage(const QImage& image);

// Shows the printer set-up dialog over window; true when it was confirmed.
bool TessarelSetUpPrinter(QWidget* window);
}

// The module's entry points, loaded on first use from its fixed place relative to
// the program.
void PrintImage(const QImage& image);
bool SetUpPrinter(QWidget* window);
