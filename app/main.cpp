#include "app/EntryRoutine.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    return RunEntryRoutine(application, Form1);
}
