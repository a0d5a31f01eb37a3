#pragma once

#include <QObject>

// The printer set-up dialog; a component without a widget until it is opened.
// Opening it (Execute) comes with printing.
class TPrinterSetupDialog : public QObject {
public:
    explicit TPrinterSetupDialog(QObject* owner) : QObject(owner) {}
};
