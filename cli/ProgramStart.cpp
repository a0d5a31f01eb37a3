/*
 * Supplies the program's arguments as UTF-8 and sets its standard streams to pass plain bytes,
 * with one version for Windows and one for other systems.
 */
#include "cli/ProgramStart.h"

#ifdef _WIN32
#include "encoding/WidePath.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// shellapi.h (CommandLineToArgvW) builds on the types of windows.h.
#include <shellapi.h>
#endif

namespace tessarel::cli {

#ifdef _WIN32

std::vector<std::string> ProgramArguments(int, char**) {
    int count = 0;
    // argc and argv are ignored here; if the wide command line cannot be split, words is null and
    // no arguments are returned.
    LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; words != nullptr && i < count; ++i) {
        arguments.push_back(Utf8Text(words[i]));
    }
    ::LocalFree(words);
    return arguments;
}

void UseByteStreams() {
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

#else

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    // Skips argv[0], the program's name; on these systems the streams need no change.
    return std::vector<std::string>(argv + 1, argv + argc);
}

void UseByteStreams() {}

#endif

} // namespace tessarel::cli
