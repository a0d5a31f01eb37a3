#pragma once

#include <string>
#include <vector>

namespace tessarel::cli {

// The arguments after the program's name, as UTF-8. On Windows they come from the
// wide command line, so any name or text the user typed arrives whole whatever the
// system's code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Standard input and output carry bytes as they are, as on Linux: no CR LF
// translation, and a Ctrl+Z in the input is no end of file.
void UseByteStreams();

} // namespace tessarel::cli
