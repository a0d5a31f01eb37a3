/*
 * Builds the help text from the command table, the option table and the page rules. It gives a
 * synopsis line per command, a line of the options that answer alone and a one-line description.
 * Three parts follow, each a paragraph plus the help of the options placed in it, then the exit
 * statuses. PartOf places each option by where its first taking command stands in CommandTable
 * against the commands of kParts, so kParts must follow table order. The full text and the
 * device-only text are each built once, on the first call, and kept in function-local statics.
 */
#include "cli/options/UsageText.h"

#include "cli/answers/CheckAnswer.h"
#include "cli/options/OptionTable.h"
#include "cli/request/CalculationRequest.h"
#include "encoding/AsciiText.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tessarel::cli {
namespace {

constexpr std::string_view kProgram = "tessarel-signature";
// With the trailing blank, a command counts as a device command only where more words follow
// "device", so the bare word "device" does not match.
constexpr std::string_view kDeviceWord = "device ";

constexpr std::size_t kPageColumn = 14;      // "  srdo1, srdo2  "
constexpr std::size_t kParameterColumn = 47; // the parameter names, then where it is signed
constexpr std::size_t kOptionColumn = 14;    // "  --substitute  "
constexpr std::size_t kParagraphWidth = 82;

// Pads to width but always adds at least one blank, so a label as wide as its column still stays
// apart from what follows: "srdo1" at width 14 takes 9 blanks, a 16-character text takes 1.
void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    out.append(width > text.size() ? width - text.size() : 1, ' ');
}

// Greedy, at blanks.
std::string Wrapped(std::string_view text, std::size_t width) {
    std::string out;
    std::size_t lineStart = 0;
    for (std::size_t start = 0; start < text.size();) {
        // A run of blanks yields empty words, each adding one blank mid-line, so such runs
        // survive; the last word ends at the text's end.
        std::size_t end = text.find(' ', start);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view word = text.substr(start, end - start);
        // A word opens a new line only where the line already holds something and a blank plus the
        // word would pass width: a line of 78 and "sign" give 78 + 1 + 4 = 83 > 82, so "sign"
        // moves down. A first word longer than width stays whole on its own line.
        if (out.size() > lineStart && out.size() - lineStart + 1 + word.size() > width) {
            out += '\n';
            lineStart = out.size();
        } else if (out.size() > lineStart) {
            out += ' ';
        }
        out += word;
        start = end + 1;
    }
    // The result always ends in a newline, even for empty text.
    return out + "\n";
}

// "--node-id N", and in brackets where the command may go without it.
std::string OptionInSynopsis(const OptionRow& option, bool required) {
    std::string text(option.name);
    if (option.value == Value::Required) {
        text.append(" ").append(option.placeholder);
    }
    return required ? text : "[" + text + "]";
}

// "check DEVICE.dcf [--node-id N] [--json]": a command called by words puts its
// options after its operands, those it needs first; the calculations put them first.
std::string Synopsis(const CommandRow& command) {
    std::vector<std::string> needed;
    std::vector<std::string> parts;
    const OptionRow* caller = nullptr;
    for (const OptionRow& option : OptionTable()) {
        // Options that answer alone are left out here; AloneLine gives them a line of their own.
        const bool required = Takes(option.requiredBy, command.command);
        // The option that calls this command is how it is invoked, so its name and placeholder
        // replace the command's operands instead of joining the option list.
        if (option.calls == command.command) {
            caller = &option;
        } else if (Takes(option.commands, command.command) && !option.answersAlone) {
            (required ? needed : parts).push_back(OptionInSynopsis(option, required));
        }
    }
    // Both lists keep table order; this moves the required options ahead of the optional ones.
    parts.insert(parts.begin(), needed.begin(), needed.end());
    std::string operands(command.operands);
    if (caller != nullptr) {
        operands = std::string(caller->name) + " " + std::string(caller->placeholder);
    }
    // A command without words (a calculation) gets its operands last, after all options; a command
    // with words starts with words and operands, then the required options, then the optional
    // ones.
    if (command.words.empty()) {
        parts.push_back(operands);
    } else {
        parts.insert(parts.begin(),
                     std::string(command.words) + (operands.empty() ? "" : " " + operands));
    }
    // Every part is preceded by a blank, so the line starts with one and is appended straight
    // after the program name.
    std::string line;
    for (const std::string& part : parts) {
        line += " " + part;
    }
    return line;
}

// The synopsis of each command that which takes, "usage: " before the first.
std::string SynopsisLines(bool (*which)(const CommandRow&)) {
    // The seven blanks of later lines match the length of "usage: ", so the program names line up;
    // where no command passes which, the result is empty.
    std::string lines;
    for (const CommandRow& command : CommandTable()) {
        if (which(command)) {
            lines += (lines.empty() ? "usage: " : "       ") + std::string(kProgram) +
                     Synopsis(command) + "\n";
        }
    }
    return lines;
}

bool EveryCommand(const CommandRow&) {
    return true;
}

bool IsDeviceCommand(const CommandRow& command) {
    return command.words.starts_with(kDeviceWord);
}

// Joins the options that answer alone with " | ", indented like the synopsis lines above it.
std::string AloneLine() {
    std::string alone;
    for (const OptionRow& option : OptionTable()) {
        if (option.answersAlone) {
            alone += (alone.empty() ? "" : " | ") + std::string(option.name);
        }
    }
    return "       " + std::string(kProgram) + " " + alone + "\n";
}

// The four-iterator std::equal also compares lengths, so two pages match only with the same
// parameter names in the same order and number.
bool SameParameters(const PageRules& a, const PageRules& b) {
    return std::equal(
        a.fields.begin(), a.fields.end(), b.fields.begin(), b.fields.end(),
        [](const FieldRule& x, const FieldRule& y) { return x.parameter == y.parameter; });
}

// One entry per run of pages with the same parameters: their names, the
// parameters (wrapped), and where the signatures are stored.
std::string PageLines() {
    std::string lines;
    // Pages group only while consecutive in kPages, so two like pages with another between them
    // get separate entries.
    for (std::size_t first = 0; first < kPages.size();) {
        std::size_t end = first + 1;
        while (end < kPages.size() && SameParameters(kPages[first], kPages[end]) &&
               kPages[end].signatureObject == kPages[first].signatureObject) {
            ++end;
        }
        std::string names;
        // The location names the signature object once, then each grouped page's subindex, e.g.
        // "sub 1, sub 2" for two pages with subindexes 1 and 2.
        std::string stored = "(";
        stored += HexText(kPages[first].signatureObject, 4);
        for (std::size_t page = first; page < end; ++page) {
            names.append(page == first ? "" : ", ").append(kPages[page].name);
            stored += (page == first ? " sub " : ", sub ") +
                      std::to_string(kPages[page].signatureSubIndex);
        }
        std::vector<std::string> rows{""};
        for (const FieldRule& rule : kPages[first].fields) {
            // A row breaks when a blank plus the next name would reach kParameterColumn: a row of
            // 44 and a name of 3 give 48 ≥ 47, so the name opens a new row. A page without fields
            // keeps one empty row.
            if (!rows.back().empty() &&
                rows.back().size() + 1 + rule.parameter.size() >= kParameterColumn) {
                rows.emplace_back();
            }
            rows.back().append(rows.back().empty() ? "" : " ").append(rule.parameter);
        }
        for (std::size_t row = 0; row < rows.size(); ++row) {
            lines += "  ";
            // Only the first row carries the page names; later rows leave that column blank.
            AppendPadded(lines, row == 0 ? names : "", kPageColumn);
            // Rows before the last end unpadded; only the last is padded to the column and
            // followed by the storage location.
            if (row + 1 < rows.size()) {
                lines += rows[row] + "\n";
            } else {
                AppendPadded(lines, rows[row], kParameterColumn);
                lines += stored + ")\n";
            }
        }
        first = end;
    }
    return lines;
}

std::string CalculationText() {
    return "PAGE and its parameters (a parameter not named keeps its default text):\n" +
           PageLines() +
           "TEXT is decimal or hexadecimal with a leading 0x, read exactly as the window reads "
           "it.\n";
}

std::string DcfText() {
    return Wrapped("check reads the encoder's objects from a device configuration file (" +
                       EncoderObjectList() +
                       "), checks every value against the accepted values, computes the four "
                       "signatures and compares them with those stored in 0x13FF and 0x61FF. "
                       "sign writes the computed signatures into the file (or into OUT.dcf), "
                       "changing nothing else; it refuses a configuration with findings. "
                       "Numbers in the file are decimal, hexadecimal (0x), octal (leading 0) or "
                       "$NODEID+NUMBER.",
                   kParagraphWidth);
}

std::string DeviceText() {
    return Wrapped(
        "device check reads the same objects from a live node over CAN, with SDO uploads "
        "alone (no NMT command, ever), and checks them as check does, 0x13FE included; "
        "device sign writes each signature that differs, then 0xA5 into 0x13FE; device write "
        "first writes every value of FILE.dcf (checked as check does) that the node holds "
        "otherwise, each SRDO that changes off while it does. Both show what they will write "
        "and ask (or need --yes), read back each value written, stop at the first failure and "
        "say of each planned write whether it was written. A stop signal (Ctrl+C) ends the "
        "run after the exchange under way, a second one at once.",
        kParagraphWidth);
}

// The commands whose text opens a part of the usage, in table order; each option is
// listed in the part of the first command that takes it.
struct Part {
    Command command;
    std::string (*text)();
};
// Kept in command table order: PartOf keeps the last part whose command lies at or before an
// option's first command, which is the nearest one only in that order.
constexpr Part kParts[] = {{Command::Calculate, CalculationText},
                           {Command::Check, DcfText},
                           {Command::DeviceCheck, DeviceText}};
// Picked by position, so this is the DeviceCheck part only while that entry stays third.
constexpr const Part& kDevicePart = kParts[2];

// The command's index in CommandTable, or the table's size where no row has it.
std::size_t CommandPlace(Command command) {
    const std::span<const CommandRow> table = CommandTable();
    return static_cast<std::size_t>(
        std::find_if(table.begin(), table.end(),
                     [&](const CommandRow& row) { return row.command == command; }) -
        table.begin());
}

// The part an option's help stands in: the last one opened at or before the first
// command that takes it.
const Part* PartOf(const OptionRow& option) {
    const std::span<const CommandRow> table = CommandTable();
    const auto first = std::find_if(table.begin(), table.end(), [&](const CommandRow& row) {
        return Takes(option.commands, row.command);
    });
    // An option no command takes gets the table's size as its place and so falls in the last part;
    // one first taken before every part's command matches no part and is listed nowhere.
    const auto place = static_cast<std::size_t>(first - table.begin());
    const Part* found = nullptr;
    for (const Part& part : kParts) {
        if (CommandPlace(part.command) <= place) {
            found = &part;
        }
    }
    return found;
}

std::string Label(const OptionRow& option) {
    std::string label(option.name);
    if (option.value == Value::Required) {
        label.append(" ").append(option.placeholder);
    }
    return label;
}

// The part's text, then its options' help in a column wide enough for its longest one.
std::string PartLines(const Part& part) {
    std::vector<const OptionRow*> options;
    // The column starts at 14 and widens to the longest label plus two blanks: a 20-character
    // label makes it 22 for every option of the part.
    std::size_t column = kOptionColumn;
    for (const OptionRow& option : OptionTable()) {
        // Options without help are skipped, and each other option is listed only in the part
        // PartOf gives it.
        if (!option.help.empty() && PartOf(option) == &part) {
            options.push_back(&option);
            column = std::max(column, Label(option).size() + 2);
        }
    }
    std::string lines = part.text() + "\n";
    for (const OptionRow* option : options) {
        lines += "  ";
        AppendPadded(lines, Label(*option), column);
        // A newline inside help is followed by the two-blank indent plus the column, so continued
        // help lines start under the first.
        for (const char c : option->help) {
            lines += c;
            if (c == '\n') {
                lines.append(2 + column, ' ');
            }
        }
        lines += "\n";
    }
    // A blank line ends each part.
    return lines + "\n";
}

constexpr std::string_view kExitStatus =
    "Exit status: 0 done, 1 a value was refused, 2 bad usage or a malformed line.\n"
    "check: 0 every signature matches and nothing was found, 1 otherwise; sign: 0 signed,\n"
    "1 refused because of findings; both: 2 the file cannot be read or written, bad usage,\n"
    "3 the file holds none of the encoder's objects.\n";

constexpr std::string_view kDeviceExitStatus =
    "device check, sign and write: as check and sign (write: 0 written, 1 refused because\n"
    "of findings or another device), and 2 also for a node or adapter that does not answer\n"
    "or answers wrongly, a write that failed, and a stop by a signal.\n";

} // namespace

const std::string& UsageText() {
    // The lambda runs once, during the static's initialization on the first call; later calls
    // return the same string.
    static const std::string text = [] {
        std::string usage = SynopsisLines(EveryCommand) + AloneLine() + "\n" +
                            "Computes the configuration signature (CRC-16) of one page of "
                            "parameters.\n\n";
        for (const Part& part : kParts) {
            usage += PartLines(part);
        }
        return usage + std::string(kExitStatus) + std::string(kDeviceExitStatus);
    }();
    return text;
}

const std::string& DeviceUsageText() {
    // Holds only the device commands' synopses, the device part and the device exit statuses, each
    // made as in the full text.
    static const std::string text = SynopsisLines(IsDeviceCommand) + "\n" + PartLines(kDevicePart) +
                                    std::string(kDeviceExitStatus);
    return text;
}

} // namespace tessarel::cli
