#include "platform/qt/Printers.h"

#include <QCoreApplication>
#include <QPrinter>
#include <memory>

namespace {

std::unique_ptr<QPrinter>& Current() {
    static std::unique_ptr<QPrinter> current;
    return current;
}

} // namespace

QPrinter& Printer() {
    if (!Current()) {
        // The printer's own resolution, so that a print is as sharp as it can be.
        Current() = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Released while Qt's printer support, which the print engine belongs
        // to, is still there.
        qAddPostRoutine([] { Current().reset(); });
    }
    return *Current();
}
