#include "platform/MemoryPrinter.h"
#include "platform/TForm.h"
#include "platform/qt/ClientAreaDrawing.h"
#include "platform/qt/Native.h"
#include "platform/qt/PrintModule.h"

#include <QPainter>

namespace {

// On the memory printer's own pixels, which have Qt's 32-bit ARGB layout.
void PrintToMemory(MemoryPrinter& memory, const QImage& image) {
    ++memory.jobs;
    MemoryPrinter::Page page = memory.BlankPage();
    QImage paper(reinterpret_cast<uchar*>(page.pixels.data()), page.width, page.height,
                 page.width * static_cast<qsizetype>(sizeof page.pixels[0]), QImage::Format_ARGB32);
    QPainter painter(&paper);
    DrawClientArea(painter, image, memory.dotsPerInch);
    painter.end();
    memory.pages.push_back(std::move(page));
}

} // namespace

void TForm::Print() {
    // The client area as it is on the screen now: the visible page, its texts, the
    // frames and buttons; no title bar, no hidden page.
    const QImage image = NativeWidget(*this).grab().toImage();
    if (MemoryPrinter* memory = CurrentMemoryPrinter()) {
        PrintToMemory(*memory, image);
        return;
    }
    PrintImage(image);
}
