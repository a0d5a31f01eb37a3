#pragma once

#include "platform/PrintRules.h"

#include <QImage>
#include <QPainter>

// At the top-left corner of the printable area, scaled by the printer's resolution
// against the window's. Inline: the memory printer in the program and the print
// module both draw with it.
inline void DrawClientArea(QPainter& painter, const QImage& image, int dotsPerInch) {
    painter.drawImage(QRect(0, 0, print_rules::PrinterDots(image.width(), dotsPerInch),
                            print_rules::PrinterDots(image.height(), dotsPerInch)),
                      image);
}
