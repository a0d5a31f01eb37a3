#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <vector>

class QComboBox;
class QPrinter;
class QRadioButton;

// The set-up of the printer a print goes to: which printer of the print system,
// its paper and the orientation. A print is one copy of one page, so it offers
// nothing about copies, pages or their order.
class PrinterChoiceDialog : public QDialog {
public:
    // Preset with printer's choice.
    PrinterChoiceDialog(const QPrinter& printer, QWidget* parent);

    // The choice made, for printer (after OK).
    void ApplyTo(QPrinter& printer) const;

private:
    void ListPapersOf(const QString& printerName, const QPageSize& preferred);

    QComboBox* printers_;
    QComboBox* papers_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    std::vector<QPageSize> paperSizes_; // one for each entry of papers_
};
