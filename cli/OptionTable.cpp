#include "cli/OptionTable.h"

#include "dcf/DcfCheck.h"

#include <algorithm>
#include <array>

namespace tessarel::cli {
namespace {

constexpr Commands kCalculations = Of(Command::Calculate) | Of(Command::Batch);
constexpr Commands kFileCommands = Of(Command::Check) | Of(Command::Sign);

constexpr std::array<CommandRow, 4> kCommands{{
    {.command = Command::Calculate,
     .name = "a calculation",
     .words = "",
     .operands = "PAGE [NAME=TEXT ...]",
     .fewestOperands = 1,
     .mostOperands = SIZE_MAX,
     .wrongOperands = "no page given"},
    {.command = Command::Batch,
     .name = "--batch",
     .words = "",
     .operands = "",
     .fewestOperands = 0,
     .mostOperands = 0,
     .wrongOperands = "--batch takes its calculations from the file, not from the command line"},
    {.command = Command::Check,
     .name = "check",
     .words = "check",
     .operands = "DEVICE.dcf",
     .fewestOperands = 1,
     .mostOperands = 1,
     .wrongOperands = "check takes one device configuration file"},
    {.command = Command::Sign,
     .name = "sign",
     .words = "sign",
     .operands = "DEVICE.dcf",
     .fewestOperands = 1,
     .mostOperands = 1,
     .wrongOperands = "sign takes one device configuration file"},
}};

const std::array<OptionRow, 8>& Options() {
    static const std::array<OptionRow, 8> options{{
        {.option = Option::Record,
         .name = "--record",
         .value = Value::None,
         .placeholder = "",
         .valueIsFile = false,
         .fallback = "",
         .commands = kCalculations,
         .answersAlone = false,
         .calls = std::nullopt,
         .help = "also print the signed record's bytes in hexadecimal"},
        {.option = Option::NodeId,
         .name = "--node-id",
         .value = Value::Required,
         .placeholder = "N",
         .valueIsFile = false,
         .fallback = "",
         .commands = kFileCommands,
         .answersAlone = false,
         .calls = std::nullopt,
         .help = "the node ID for $NODEID, " + dcf::NodeIdRange() +
                 ", in the place of the file's\n[DeviceComissioning] NodeID"},
        {.option = Option::Json,
         .name = "--json",
         .value = Value::None,
         .placeholder = "",
         .valueIsFile = false,
         .fallback = "",
         .commands = kCalculations | Of(Command::Check),
         .answersAlone = false,
         .calls = std::nullopt,
         .help = "print one JSON object per calculation (or the check's report)"},
        {.option = Option::Substitute,
         .name = "--substitute",
         .value = Value::None,
         .placeholder = "",
         .valueIsFile = false,
         .fallback = "",
         .commands = kCalculations,
         .answersAlone = false,
         .calls = std::nullopt,
         .help = "replace a refused value by the field's substitute, as the window\n"
                 "does, with a warning; without it a refused value is an error"},
        {.option = Option::Batch,
         .name = "--batch",
         .value = Value::Optional,
         .placeholder = "[FILE|-]",
         .valueIsFile = true,
         .fallback = "-",
         .commands = Of(Command::Batch),
         .answersAlone = false,
         .calls = Command::Batch,
         .help = "one calculation per line of FILE (or standard input): PAGE\n"
                 "[NAME=TEXT ...], TEXT may be quoted with \"; blank lines and\n"
                 "lines starting with # are skipped"},
        {.option = Option::Output,
         .name = "-o",
         .value = Value::Required,
         .placeholder = "OUT.dcf",
         .valueIsFile = true,
         .fallback = "",
         .commands = Of(Command::Sign),
         .answersAlone = false,
         .calls = std::nullopt,
         .help = "sign into OUT.dcf and leave DEVICE.dcf as it is"},
        {.option = Option::Help,
         .name = "--help",
         .value = Value::None,
         .placeholder = "",
         .valueIsFile = false,
         .fallback = "",
         .commands = kEveryCommand,
         .answersAlone = true,
         .calls = std::nullopt,
         .help = ""},
        {.option = Option::Version,
         .name = "--version",
         .value = Value::None,
         .placeholder = "",
         .valueIsFile = false,
         .fallback = "",
         .commands = kEveryCommand,
         .answersAlone = true,
         .calls = std::nullopt,
         .help = ""},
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

const CommandRow& RowOf(Command command) {
    return *std::find_if(kCommands.begin(), kCommands.end(),
                         [&](const CommandRow& row) { return row.command == command; });
}

const OptionRow& RowOf(Option option) {
    return *std::find_if(Options().begin(), Options().end(),
                         [&](const OptionRow& row) { return row.option == option; });
}

} // namespace tessarel::cli
