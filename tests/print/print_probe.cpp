// Prints one known page through Qt's print support, or lists the printers Qt
// sees, and reports on stdout what Qt said, so the print fixture's tests can
// compare it with what the queue produced.
//
//   tessarel_print_probe list
//   tessarel_print_probe print [PRINTER] [--pause]
//
// --pause waits for a line on stdin between choosing the printer and printing,
// so a test can change the queue in between, as after a confirmed dialog.
//
// The page: a black 2 x 1 inch rectangle one inch right of and below the
// printable area's top-left corner, and the word "TESSAREL" under it.

#include <QApplication>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>
#include <QTextStream>

namespace {

QTextStream out(stdout);

const char* stateName(QPrinter::PrinterState state) {
    switch (state) {
    case QPrinter::Idle:
        return "idle";
    case QPrinter::Active:
        return "active";
    case QPrinter::Aborted:
        return "aborted";
    case QPrinter::Error:
        return "error";
    }
    return "unknown";
}

int listPrinters() {
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        out << "printer: " << info.printerName() << " state=" << stateName(info.state()) << '\n';
    out << "default: " << QPrinterInfo::defaultPrinterName() << '\n';
    return 0;
}

void drawPage(QPainter& painter, int dpi) {
    painter.fillRect(QRect(dpi, dpi, 2 * dpi, dpi), Qt::black);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(dpi / 2);
    painter.setFont(font);
    painter.drawText(QRect(dpi, 2 * dpi + dpi / 4, 4 * dpi, dpi), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("TESSAREL"));
}

int printPage(const QString& printerName, bool pause) {
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    out << "printer: " << printer.printerName() << '\n';
    out << "valid: " << (printer.isValid() ? "true" : "false") << '\n';
    out << "format: " << (printer.outputFormat() == QPrinter::NativeFormat ? "native" : "pdf")
        << '\n';
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point);
    out << "printable-points: " << printable.x() << ' ' << printable.y() << ' ' << printable.width()
        << ' ' << printable.height() << '\n';
    out.flush();
    if (pause)
        QTextStream(stdin).readLine();
    // All the program can learn of a failure: a missing queue, or a stopped
    // (disabled) CUPS queue reported as Error. Qt's print itself never fails.
    const QPrinterInfo queue = QPrinterInfo::printerInfo(printer.printerName());
    out << "queue: " << (queue.isNull() ? "missing" : stateName(queue.state())) << '\n';

    QPainter painter;
    const bool begun = painter.begin(&printer);
    out << "begin: " << (begun ? "true" : "false") << '\n';
    if (begun) {
        drawPage(painter, printer.resolution());
        out << "end: " << (painter.end() ? "true" : "false") << '\n';
    }
    out << "printer-state: " << stateName(printer.printerState()) << '\n';
    out.flush();
    return begun ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() == 1 && args[0] == QLatin1String("list"))
        return listPrinters();
    if (!args.isEmpty() && args[0] == QLatin1String("print")) {
        QStringList rest = args.mid(1);
        const bool pause = rest.removeAll(QStringLiteral("--pause")) > 0;
        if (rest.size() <= 1)
            return printPage(rest.value(0), pause);
    }
    QTextStream(stderr) << "usage: tessarel_print_probe list | print [PRINTER] [--pause]\n";
    return 2;
}
