#include "app/EntryRoutine.h"
#include "ui/Unit1.h"
#include "web/PageLanguage.h"

// In a page main returns to the browser, which delivers the window's events from then
// on: the application lives as long as the page, and the runtime is never exited, so
// that it is never destroyed.
int main(int argc, char* argv[]) {
    static TApplication application(argc, argv);
    const int status = RunEntryRoutine(application, Form1);
    FollowTheWindowsLanguage();
    return status;
}
