/*
 * Holds the tables of commands and options that parsing, checking and the usage read. Each option
 * row says, as bit sets built with Of, which commands take it and which need it, and whether it
 * calls a command itself. The command table is a constant; the option table is built on the first
 * call to Options and kept, since some help texts are composed at run time from the channel kinds,
 * the bitrates and the node ID range. RowOf searches these tables, so each Command and Option
 * value needs a row.
 */
#include "cli/options/OptionTable.h"

#include "can/Bitrate.h"
#include "can/ChannelKinds.h"
#include "check/ConfigurationCheck.h"

#include <algorithm>
#include <array>

namespace tessarel::cli {
namespace {

// The longest line of an option's help, as the hand-broken ones keep to.
constexpr std::size_t kHelpWidth = 66;

// Sets of commands by kind, combined with | in the option rows below.
constexpr Commands kCalculations = Of(Command::Calculate) | Of(Command::Batch);
constexpr Commands kFileCommands = Of(Command::Check) | Of(Command::Sign);
constexpr Commands kDeviceCommands =
    Of(Command::DeviceCheck) | Of(Command::DeviceSign) | Of(Command::DeviceWrite);
constexpr Commands kDeviceWrites = Of(Command::DeviceSign) | Of(Command::DeviceWrite);

// Rows with empty words are not called by words but by a page (Calculate) or an option (Batch);
// FindCommand tries rows in this order. Calculate's SIZE_MAX sets no upper bound on its operands,
// and Batch takes none.
constexpr std::array<CommandRow, 7> kCommands{{
    {.command = Command::Calculate,
     .name = "a calculation",
     .wrongOperands = "no page given",
     .fewestOperands = 1,
     .mostOperands = SIZE_MAX,
     .operands = "PAGE [NAME=TEXT ...]"},
    {.command = Command::Batch,
     .name = "--batch",
     .wrongOperands = "--batch takes its calculations from the file, not from the command line",
     .fewestOperands = 0,
     .mostOperands = 0},
    {.command = Command::Check,
     .name = "check",
     .wrongOperands = "check takes one device configuration file",
     .fewestOperands = 1,
     .mostOperands = 1,
     .words = "check",
     .operands = "DEVICE.dcf"},
    {.command = Command::Sign,
     .name = "sign",
     .wrongOperands = "sign takes one device configuration file",
     .fewestOperands = 1,
     .mostOperands = 1,
     .words = "sign",
     .operands = "DEVICE.dcf"},
    {.command = Command::DeviceCheck,
     .name = "device check",
     .wrongOperands = "device check takes no file: the node is read over --can",
     .fewestOperands = 0,
     .mostOperands = 0,
     .words = "device check"},
    {.command = Command::DeviceSign,
     .name = "device sign",
     .wrongOperands = "device sign takes no file: the node is written over --can",
     .fewestOperands = 0,
     .mostOperands = 0,
     .words = "device sign"},
    {.command = Command::DeviceWrite,
     .name = "device write",
     .wrongOperands = "device write takes one device configuration file, the one to write",
     .fewestOperands = 1,
     .mostOperands = 1,
     .words = "device write",
     .operands = "FILE.dcf"},
}};

// Each kind of channel on lines of its own: "slcan:PORT[@SPEED]: a serial-line ...".
std::string ChannelHelp() {
    std::string help;
    for (const can::ChannelKind& kind : can::ChannelKinds()) {
        // The newline goes only between kinds, so the help has no leading or trailing blank line.
        help.append(help.empty() ? "" : "\n").append(kind.Form()).append(": ").append(kind.help);
    }
    return help;
}

std::string BitrateHelp() {
    std::string help =
        "the bus's rate, required for " + can::KindsGivenTheRateText() + ", never guessed:";
    // lineStart is where the current line begins, so help.size() - lineStart is that line's length
    // so far.
    std::size_t lineStart = 0;
    for (const can::Bitrate& rate : can::Bitrates()) {
        // A rate joins the current line after a space only if the line stays within kHelpWidth: a
        // line of 60 characters takes a 4-character rate (60 + 1 + 4 = 65), one of 63 does not
        // (68), and the rate starts a new line whose start is the position after the newline.
        if (help.size() - lineStart + 1 + rate.text.size() > kHelpWidth) {
            lineStart = help.size() + 1;
            help += '\n';
        } else {
            help += ' ';
        }
        help += rate.text;
    }
    return help;
}

// The order is the usage's: each command's synopsis lists its options in it.
const std::array<OptionRow, kOptionCount>& Options() {
    // A function-local static, built once on first use. Row order sets the usage's order and the
    // order FindOption searches; Options::Slot indexes by the enum value, so rows need not follow
    // the enum. --batch, given alone, takes the fallback "-", and its calls makes FindCommand
    // choose Batch. --help and --version answer alone, so ParseOptions returns before any command
    // is found.
    static const std::array<OptionRow, kOptionCount> options{{
        {.option = Option::Record,
         .name = "--record",
         .commands = kCalculations,
         .help = "also print the signed record's bytes in hexadecimal"},
        {.option = Option::NodeId,
         .name = "--node-id",
         .commands = kFileCommands | kDeviceCommands,
         .requiredBy = kDeviceCommands,
         .value = Value::Required,
         .placeholder = "N",
         .help = "the node ID for $NODEID, " + check::NodeIdRange() +
                 ", in the place of the file's\n[DeviceComissioning] NodeID; for device, the "
                 "node to talk to"},
        {.option = Option::Json,
         .name = "--json",
         .commands = kCalculations | Of(Command::Check) | kDeviceCommands,
         .help = "print one JSON object per calculation (or the check's report, or\n"
                 "the account of the writes)"},
        {.option = Option::Substitute,
         .name = "--substitute",
         .commands = kCalculations,
         .help = "replace a refused value by the field's substitute, as the window\n"
                 "does, with a warning; without it a refused value is an error"},
        {.option = Option::Batch,
         .name = "--batch",
         .commands = Of(Command::Batch),
         .value = Value::Optional,
         .placeholder = "[FILE|-]",
         .valueIsFile = true,
         .fallback = "-",
         .calls = Command::Batch,
         .help = "one calculation per line of FILE (or standard input): PAGE\n"
                 "[NAME=TEXT ...], TEXT may be quoted with \"; blank lines and\n"
                 "lines starting with # are skipped"},
        {.option = Option::Output,
         .name = "-o",
         .commands = Of(Command::Sign),
         .value = Value::Required,
         .placeholder = "OUT.dcf",
         .valueIsFile = true,
         .help = "sign into OUT.dcf and leave DEVICE.dcf as it is"},
        {.option = Option::Can,
         .name = "--can",
         .commands = kDeviceCommands,
         .requiredBy = kDeviceCommands,
         .value = Value::Required,
         .placeholder = "INTERFACE",
         .help = ChannelHelp()},
        {.option = Option::Bitrate,
         .name = "--bitrate",
         .commands = kDeviceCommands,
         .value = Value::Required,
         .placeholder = "RATE",
         .help = BitrateHelp()},
        {.option = Option::Timeout,
         .name = "--timeout",
         .commands = kDeviceCommands,
         .value = Value::Required,
         .placeholder = "MS",
         .help = "the wait for each answer of the node (default 1000)"},
        {.option = Option::Against,
         .name = "--against",
         .commands = Of(Command::DeviceCheck) | Of(Command::DeviceSign),
         .value = Value::Required,
         .placeholder = "FILE.dcf",
         .valueIsFile = true,
         .help = "also compare every value read, the identity and the node with the\n"
                 "file's; sign only where the node holds what the file does"},
        {.option = Option::Save,
         .name = "--save",
         .commands = kDeviceWrites,
         .help = "then \"save\" into 0x1010 sub 1, even when nothing else is written"},
        {.option = Option::Yes,
         .name = "--yes",
         .commands = kDeviceWrites,
         .help = "write without asking (required without a terminal)"},
        {.option = Option::Trace,
         .name = "--trace",
         .commands = kDeviceCommands,
         .help = "print every frame sent and received, with its time in seconds, on\n"
                 "standard error"},
        {.option = Option::Help, .name = "--help", .commands = kEveryCommand, .answersAlone = true},
        {.option = Option::Version,
         .name = "--version",
         .commands = kEveryCommand,
         .answersAlone = true},
    }};
    return options;
}

} // namespace

std::span<const CommandRow> CommandTable() {
    return kCommands;
}

std::span<const OptionRow> OptionTable() {
    return Options();
}

// A linear search, dereferenced unchecked: each Command value must have a row in kCommands.
const CommandRow& RowOf(Command command) {
    return *std::find_if(kCommands.begin(), kCommands.end(),
                         [&](const CommandRow& row) { return row.command == command; });
}

// Options() is called twice but returns the same static array, so both iterators belong to one
// range.
const OptionRow& RowOf(Option option) {
    return *std::find_if(Options().begin(), Options().end(),
                         [&](const OptionRow& row) { return row.option == option; });
}

} // namespace tessarel::cli
