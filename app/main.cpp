#include "app/EntryRoutine.h"
#include "app/ProgramOptions.h"
#include "platform/CommandLineAnswer.h"
#include "ui/Unit1.h"

#include <cstddef>
#include <span>

int main(int argc, char* argv[]) {
    // Answered before the toolkit starts, so that they need no display.
    const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
    if (const auto answer = OptionAnswer(arguments.empty() ? arguments : arguments.subspan(1))) {
        return ShowCommandLineAnswer(kApplicationTitle, *answer);
    }
    TApplication application(argc, argv);
    return RunEntryRoutine(application, Form1);
}
