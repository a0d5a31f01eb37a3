#pragma once

#include "cli/options/OptionTable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tessarel::cli {

// A command line read against the option table.
struct Options {
    Command command = Command::Calculate;
    // What follows the command's words: PAGE [NAME=TEXT ...], or the file.
    std::vector<std::string_view> operands;

    bool Has(Option option) const { return given_[Slot(option)].has_value(); }
    // The option's value (its fallback where an optional one was left out); empty for
    // an option not given or one without a value.
    std::string_view Value(Option option) const { return given_[Slot(option)].value_or(""); }
    std::optional<std::string_view> ValueIfGiven(Option option) const {
        return given_[Slot(option)];
    }

    void Give(Option option, std::string_view value) { given_[Slot(option)] = value; }

private:
    static constexpr std::size_t Slot(Option option) { return static_cast<std::size_t>(option); }

    std::array<std::optional<std::string_view>, kOptionCount> given_;
};

// Options may stand anywhere; "--" ends them. Each may be given once. Throws UsageError.
Options ParseOptions(std::span<const std::string_view> arguments);

// A node ID as the command line takes it, 1 to 127: decimal without a leading zero, or
// hexadecimal after 0x; no sign, blank, octal or sum. Throws UsageError naming the option.
std::int64_t ParseNodeId(std::string_view option, std::string_view text);

} // namespace tessarel::cli
