#pragma once

#include "platform/String.h"

#include <string_view>

// Shows the answer to an option of the program's command line (its usage, its version)
// before any window exists, where this system's programs show it: on standard output; a
// Windows window program without one, as started from the desktop or from a console,
// which does not wait for a window program, shows it in a message box with the title as
// its caption. The text is UTF-8. Returns the program's exit status: 0, or 1 when the
// text could not be written. The desktop backends' only: a page has no command line.
int ShowCommandLineAnswer(const String& title, std::string_view text);
