/*
 * Builds the printer set-up dialog from the print system's printers, the chosen printer's paper
 * sizes and two orientation buttons, all preset from a given printer. Changing the printer relists
 * the papers, keeping the shown size where the new printer has it. paperSizes_ mirrors papers_
 * entry for entry so that ApplyTo can map the combo index back to a page size; nothing reaches the
 * printer before ApplyTo.
 */
#include "platform/qt/PrinterChoiceDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

PrinterChoiceDialog::PrinterChoiceDialog(const QPrinter& printer, QWidget* parent)
    : QDialog(parent), printers_(new QComboBox(this)), papers_(new QComboBox(this)),
      portrait_(new QRadioButton(QStringLiteral("&Hochformat"), this)),
      landscape_(new QRadioButton(QStringLiteral("&Querformat"), this)) {
    // The platform's own texts are German, as its error texts are.
    setWindowTitle(QStringLiteral("Druckereinrichtung"));
    printers_->setObjectName(QStringLiteral("printers"));
    papers_->setObjectName(QStringLiteral("papers"));

    printers_->addItems(QPrinterInfo::availablePrinterNames());
    const int current = printers_->findText(printer.printerName());
    // A printer name not in the list falls back to the first printer listed.
    printers_->setCurrentIndex(current >= 0 ? current : 0);
    ListPapersOf(printers_->currentText(), printer.pageLayout().pageSize());
    connect(printers_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        // An index of -1 becomes a huge size_t and fails the bounds test, so an invalid QPageSize
        // is passed and only the new printer's default counts.
        const std::size_t shown = static_cast<std::size_t>(papers_->currentIndex());
        ListPapersOf(name, shown < paperSizes_.size() ? paperSizes_[shown] : QPageSize());
    });

    // The group keeps the two radio buttons exclusive and, as the dialog's child, goes with it.
    auto* orientation = new QButtonGroup(this);
    orientation->addButton(portrait_);
    orientation->addButton(landscape_);
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? landscape_ : portrait_)
        ->setChecked(true);
    auto* orientations = new QHBoxLayout;
    orientations->addWidget(portrait_);
    orientations->addWidget(landscape_);

    auto* form = new QFormLayout;
    // The buddy lets the label's Alt shortcut move the focus to the combo box.
    auto* printerLabel = new QLabel(QStringLiteral("&Drucker:"), this);
    printerLabel->setBuddy(printers_);
    form->addRow(printerLabel, printers_);
    auto* paperLabel = new QLabel(QStringLiteral("&Papierformat:"), this);
    paperLabel->setBuddy(papers_);
    form->addRow(paperLabel, papers_);
    form->addRow(QStringLiteral("Ausrichtung:"), orientations);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    printers_->setFocus();
}

// The printer's own sizes; the one shown before stays chosen where the printer has
// it, otherwise the printer's default.
void PrinterChoiceDialog::ListPapersOf(const QString& printerName, const QPageSize& preferred) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    paperSizes_.clear();
    papers_->clear();
    for (const QPageSize& size : info.supportedPageSizes()) {
        paperSizes_.push_back(size);
        papers_->addItem(size.name());
    }
    int chosen = -1;
    for (const QPageSize& wanted : {preferred, info.defaultPageSize()}) {
        // The chosen < 0 test stops at the first match, so the earlier wish wins: preferred A4 on
        // a printer listing Letter, A4 with default Letter chooses index 1; an invalid wish is
        // skipped.
        for (std::size_t i = 0; chosen < 0 && wanted.isValid() && i < paperSizes_.size(); ++i) {
            if (paperSizes_[i].isEquivalentTo(wanted)) {
                chosen = static_cast<int>(i);
            }
        }
    }
    papers_->setCurrentIndex(chosen >= 0 ? chosen : 0);
}

void PrinterChoiceDialog::ApplyTo(QPrinter& printer) const {
    // With no printer listed, the printer keeps its name.
    if (printers_->currentIndex() >= 0) {
        printer.setPrinterName(printers_->currentText());
    }
    // An empty paper list gives -1, which fails the bounds test and leaves the page size
    // unchanged.
    const std::size_t paper = static_cast<std::size_t>(papers_->currentIndex());
    if (paper < paperSizes_.size()) {
        printer.setPageSize(paperSizes_[paper]);
    }
    printer.setPageOrientation(landscape_->isChecked() ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
}
