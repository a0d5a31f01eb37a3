#pragma once

#include "platform/TApplication.h"

// The program's start: set up the application, make the main window, run the
// message loop. Whatever escapes is shown in the error box, with its message when it
// has one; the result is always 0.
template <class TMainForm> int RunEntryRoutine(TApplication& application, TMainForm*& mainForm) {
    try {
        application.Initialize();
        application.MainFormOnTaskBar = true;
        // The caption of the error box; the program file's name otherwise.
        application.SetTitle(u"Tessarel");
        application.CreateForm(mainForm);
        application.Run();
    } catch (...) {
        application.HandleException();
    }
    return 0;
}
