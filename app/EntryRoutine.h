#pragma once

#include "platform/TApplication.h"

// The caption of the program's error and message boxes (without it, the program
// file's name).
inline constexpr char16_t kApplicationTitle[] = u"Tessarel";

// The program's start: set up the application, make the main window, run the
// message loop. Whatever escapes is shown in the error box, with its message when it
// has one; the result is always 0.
template <class TMainForm> int RunEntryRoutine(TApplication& application, TMainForm*& mainForm) {
    try {
        application.Initialize();
        application.MainFormOnTaskBar = true;
        application.SetTitle(kApplicationTitle);
        application.CreateForm(mainForm);
        application.Run();
    } catch (...) {
        application.HandleException();
    }
    return 0;
}
