/*
 * Holds the fixed tables that describe the command line and check it. Each command row gives its
 * name, the message for wrong operands and the bounds of its operand count. Each option row gives
 * the set of commands it belongs to, whether it takes a value, and its help. CommandTable and
 * OptionTable expose the tables as spans, and RowOf finds one row by its enumerator.
 */
#include "cli/OptionTable.h"

#include "dcf/DcfCheck.h"

#include <algorithm>
#include <array>

namespace tessarel::cli {
namespace {

// Sets of commands, combined with |, for an option's commands field: the calculations are a single
// one and a batch, and the file commands are check and sign.
constexpr Commands kCalculations = Of(Command::Calculate) | Of(Command::Batch);
constexpr Commands kFileCommands = Of(Command::Check) | Of(Command::Sign);

// Operand counts are bounds. A calculation takes one page and any number of NAME=TEXT, with
// SIZE_MAX standing for no limit. A batch takes none, since its lines come from a file, and check
// and sign take exactly one file.
constexpr std::array<CommandRow, 4> kCommands{{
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
}};

// The order is the usage's: each command's synopsis lists its options in it.
const std::array<OptionRow, kOptionCount>& Options() {
    // This is a function-local static rather than a constexpr array, because the --node-id help
    // joins strings with dcf::NodeIdRange() at run time. It is built on the first call.
    static const std::array<OptionRow, kOptionCount> options{{
        {.option = Option::Record,
         .name = "--record",
         .commands = kCalculations,
         .help = "also print the signed record's bytes in hexadecimal"},
        {.option = Option::NodeId,
         .name = "--node-id",
         .commands = kFileCommands,
         .value = Value::Required,
         .placeholder = "N",
         .help = "the node ID for $NODEID, " + dcf::NodeIdRange() +
                 ", in the place of the file's\n[DeviceComissioning] NodeID"},
        {.option = Option::Json,
         .name = "--json",
         .commands = kCalculations | Of(Command::Check),
         .help = "print one JSON object per calculation (or the check's report)"},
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

// Every Command is expected to have a row, since the search's end is dereferenced without a check.
const CommandRow& RowOf(Command command) {
    return *std::find_if(kCommands.begin(), kCommands.end(),
                         [&](const CommandRow& row) { return row.command == command; });
}

// Both calls to Options() return the one static array, so begin and end belong to the same range;
// as above, a row must exist.
const OptionRow& RowOf(Option option) {
    return *std::find_if(Options().begin(), Options().end(),
                         [&](const OptionRow& row) { return row.option == option; });
}

} // namespace tessarel::cli
