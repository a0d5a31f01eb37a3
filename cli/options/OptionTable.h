#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessarel::cli {

// What a command line asks for. A new command is a value here and a row of
// CommandTable; its behaviour is its own.
enum class Command { Calculate, Batch, Check, Sign, DeviceCheck, DeviceSign, DeviceWrite };

// A set of commands, one bit each.
using Commands = std::uint32_t;
constexpr Commands Of(Command command) {
    return Commands{1} << static_cast<unsigned>(command);
}
inline constexpr Commands kEveryCommand = ~Commands{0};

struct CommandRow {
    Command command;
    // How a message names it: "check", "a calculation".
    std::string_view name;
    // The message for another number of operands.
    std::string_view wrongOperands;
    std::size_t fewestOperands;
    std::size_t mostOperands;
    // The words that call it ("check"; a command of two words, "device check"); empty
    // where a page or an option calls it.
    std::string_view words = {};
    // Its operands as the usage shows them: "DEVICE.dcf".
    std::string_view operands = {};
};

// Every option the program knows. A new option is a value here and a row of
// OptionTable; its behaviour is its own.
enum class Option {
    Record,
    Json,
    Substitute,
    Batch,
    NodeId,
    Output,
    Can,
    Bitrate,
    Timeout,
    Against,
    Save,
    Yes,
    Trace,
    Help,
    Version
};
inline constexpr std::size_t kOptionCount = 15;

enum class Value { None, Required, Optional };

struct OptionRow {
    Option option;
    std::string_view name;   // "--node-id", "-o"
    Commands commands;       // the commands that take it
    Commands requiredBy = 0; // the commands that need it, which the usage shows so
    Value value = Value::None;
    std::string_view placeholder = {}; // "N", "OUT.dcf", "[FILE|-]"
    bool valueIsFile = false;          // the completion offers file names
    std::string_view fallback = {};    // the value where an optional one is left out
    // It answers by itself (--help, --version): the rest of the line is not checked.
    bool answersAlone = false;
    // The command it calls (--batch), if any.
    std::optional<Command> calls = std::nullopt;
    // Its lines in the usage, broken where they break; empty for those shown in the
    // synopsis only.
    std::string help = {};
};

// In the order the usage shows them.
std::span<const CommandRow> CommandTable();
std::span<const OptionRow> OptionTable();

const CommandRow& RowOf(Command command);
const OptionRow& RowOf(Option option);

constexpr bool Takes(Commands commands, Command command) {
    return (commands & Of(command)) != 0;
}

} // namespace tessarel::cli
