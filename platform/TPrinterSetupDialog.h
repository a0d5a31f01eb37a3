#pragma once

#include "platform/TObject.h"

// The printer set-up dialog; a component without a window until it is opened.
class TPrinterSetupDialog : public TComponent {
public:
    explicit TPrinterSetupDialog(TComponent* owner) : TComponent(owner) {}

    // Shows the system's printer set-up dialog, modal to the owner's window and preset
    // with the current printer: printer, paper and orientation, nothing about copies
    // or pages. On OK the choice becomes the current printer for TForm::Print and it
    // returns true; on cancel nothing changes and it returns false.
    bool Execute();
};
