#pragma once

#include <optional>
#include <span>
#include <string>

// The window program's own options: --help and --version answer with a text instead of
// opening the window; the first of them given counts. Any other argument is the
// toolkit's, and the window opens.
std::optional<std::string> OptionAnswer(std::span<const char* const> arguments);
