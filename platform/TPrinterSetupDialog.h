#pragma once

#include <QObject>

// The printer set-up dialog; a component without a widget until it is opened.
class TPrinterSetupDialog : public QObject {
public:
    explicit TPrinterSetupDialog(QObject* owner) : QObject(owner) {}

    // Shows the system's print dialog, modal to the owner's window and preset
    // with the current printer and its settings. On OK the printer and settings
    // chosen become the current printer (Printer()) and it returns true; on
    // cancel nothing changes and it returns false.
    bool Execute();
};
