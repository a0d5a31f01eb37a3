#pragma once

#include <optional>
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
    std::optional<std::string_view> nodeId; // --node-id N, for check and sign
    std::optional<std::string_view> output; // -o FILE, for sign
    // device check and sign:
    std::optional<std::string_view> can; // --can slcan:PORT | socketcan:INTERFACE
    std::optional<std::string_view> bitrate;
    std::optional<std::string_view> timeout; // milliseconds per answer
    std::optional<std::string_view> against; // check: compare with FILE.dcf
    bool save = false;
    bool yes = false;
    std::vector<std::string_view> words; // PAGE [NAME=TEXT ...], or check|sign FILE

    // The first word is check or sign (never a page's name).
    bool IsDcfCommand() const;
    // The first word is device.
    bool IsDeviceCommand() const;
};

// Throws UsageError. Options may stand anywhere; "--" ends them.
Options ParseOptions(std::span<const std::string_view> arguments);

// The text --help prints.
const std::string& UsageText();

} // namespace tessarel::cli
