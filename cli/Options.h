#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel::cli {

struct Options {
    bool help = false;
    bool version = false;
    bool record = false;
    bool json = false;
    bool substitute = false;
    bool batch = false;
    std::string batchFile = "-";
    std::vector<std::string_view> words; // PAGE [NAME=TEXT ...]
};

// Throws UsageError. Options may stand anywhere; "--" ends them.
Options ParseOptions(std::span<const std::string_view> arguments);

extern const char* const kUsage;

} // namespace tessarel::cli
