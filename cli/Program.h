#pragma once

#include "cli/answers/Output.h"

#include <cstdio>
#include <span>
#include <string_view>

namespace tessarel::cli {

// The whole program after its start: the arguments after the program's name, its
// standard input (for --batch -), its answers and messages to out. Returns the exit
// status; out is left open.
int RunProgram(std::span<const std::string_view> arguments, std::FILE* standardInput, Output& out);

} // namespace tessarel::cli
