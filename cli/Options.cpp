/*
 * Parses the command-line arguments into an Options record and builds the --help text.
 * ParseOptions first sorts every argument into flags, value options and positional words. It then
 * checks the combination by command family: help and version pass at once, device commands are
 * left to their own request, check and sign go to CheckDcfCommand, and a calculation needs either
 * --batch or a page. UsageText joins a fixed head and tail around a page table drawn from kPages.
 */
#include "cli/Options.h"

#include "cli/CalculationRequest.h"
#include "cli/Report.h"
#include "ini/AsciiText.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tessarel::cli {
namespace {

// The synopsis lines and the summary that open the --help text; the page table and then kUsageTail
// follow them.
constexpr std::string_view kUsageHead =
    "usage: tessarel-signature [--record] [--json] [--substitute] PAGE [NAME=TEXT ...]\n"
    "       tessarel-signature [--record] [--json] [--substitute] --batch [FILE|-]\n"
    "       tessarel-signature check DEVICE.dcf [--node-id N] [--json]\n"
    "       tessarel-signature sign DEVICE.dcf [--node-id N] [-o OUT.dcf]\n"
    "       tessarel-signature device check --can INTERFACE --node-id N [--bitrate RATE]\n"
    "                          [--timeout MS] [--against FILE.dcf] [--json]\n"
    "       tessarel-signature device sign --can INTERFACE --node-id N [--bitrate RATE]\n"
    "                          [--timeout MS] [--save] [--yes]\n"
    "       tessarel-signature --help | --version\n"
    "\n"
    "Computes the configuration signature (CRC-16) of one page of parameters.\n"
    "\n";

constexpr std::string_view kUsageTail =
    "TEXT is decimal or hexadecimal with a leading 0x, read exactly as the window reads it.\n"
    "\n"
    "  --record      also print the signed record's bytes in hexadecimal\n"
    "  --json        print one JSON object per calculation (or the check's report)\n"
    "  --substitute  replace a refused value by the field's substitute, as the window\n"
    "                does, with a warning; without it a refused value is an error\n"
    "  --batch       one calculation per line of FILE (or standard input): PAGE\n"
    "                [NAME=TEXT ...], TEXT may be quoted with \"; blank lines and\n"
    "                lines starting with # are skipped\n"
    "\n"
    "check reads the encoder's objects from a device configuration file (0x1301,\n"
    "0x1302, 0x1381, 0x1382, 0x6100, 0x6101), checks every value against the accepted\n"
    "values, computes the four signatures and compares them with those stored in 0x13FF\n"
    "and 0x61FF. sign writes the computed signatures into the file (or into OUT.dcf),\n"
    "changing nothing else; it refuses a configuration with findings. Numbers in the\n"
    "file are decimal, hexadecimal (0x), octal (leading 0) or $NODEID+NUMBER.\n"
    "\n"
    "  --node-id N   the node ID for $NODEID, 1 to 127, in the place of the file's\n"
    "                [DeviceComissioning] NodeID\n"
    "  -o OUT.dcf    sign into OUT.dcf and leave DEVICE.dcf as it is\n"
    "\n"
    "device check reads the same objects from a live encoder over CAN and reports as check\n"
    "does; device sign writes the computed signatures and 0xA5 into 0x13FE, reads each\n"
    "back, and asks first. Only SDO requests are sent, never an NMT command.\n"
    "\n"
    "  --can INTERFACE   slcan:PORT, a serial-line CAN adapter (/dev/ttyACM0, COM5), or\n"
    "                    socketcan:NAME (Linux, at the rate set with ip link)\n"
    "  --node-id N       the node to talk to, 1 to 127\n"
    "  --bitrate RATE    the bus's rate, required for slcan: 10k 20k 50k 100k 125k 250k\n"
    "                    500k 800k 1M\n"
    "  --timeout MS      the wait for each answer (default 1000)\n"
    "  --against FILE    also compare every value read with the file's\n"
    "  --save            after signing, \"save\" into 0x1010 sub 1\n"
    "  --yes             write without asking (required without a terminal)\n"
    "\n"
    "Exit status: 0 done, 1 a value was refused, 2 bad usage or a malformed line.\n"
    "check: 0 every signature matches and nothing was found, 1 otherwise; sign: 0 signed,\n"
    "1 refused because of findings; both: 2 the file cannot be read or written, bad usage,\n"
    "3 the file holds none of the encoder's objects.\n";

constexpr std::size_t kPageColumn = 14;      // "  srdo1, srdo2  "
constexpr std::size_t kParameterColumn = 47; // the parameter names, then where it is signed

// Pages count as the same when their fields name the same parameters in the same order. The
// four-iterator std::equal also returns false for different counts, and nothing but the names is
// compared.
bool SameParameters(const PageRules& a, const PageRules& b) {
    return std::equal(
        a.fields.begin(), a.fields.end(), b.fields.begin(), b.fields.end(),
        [](const FieldRule& x, const FieldRule& y) { return x.parameter == y.parameter; });
}

// Pads to width but always adds at least one space, so a 16-character name in a 14-wide column
// comes out as 17 characters and still stands apart.
void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    out.append(width > text.size() ? width - text.size() : 1, ' ');
}

// One entry per run of pages with the same parameters: their names, the
// parameters (wrapped), and where the signatures are stored.
std::string PageLines() {
    std::string lines;
    // Only neighbouring pages merge. A run grows while the next page has the same parameters and
    // stores its signature in the same object, and the next run starts where this one ends.
    for (std::size_t first = 0; first < kPages.size();) {
        std::size_t end = first + 1;
        while (end < kPages.size() && SameParameters(kPages[first], kPages[end]) &&
               kPages[end].signatureObject == kPages[first].signatureObject) {
            ++end;
        }
        std::string names;
        // The stored part names the object once, in hex, then each page's sub-index in order, the
        // later ones each after ", sub ".
        std::string stored = "(" + HexText(kPages[first].signatureObject, 4);
        for (std::size_t page = first; page < end; ++page) {
            names.append(page == first ? "" : ", ").append(kPages[page].name);
            stored += (page == first ? " sub " : ", sub ") +
                      std::to_string(kPages[page].signatureSubIndex);
        }
        std::vector<std::string> rows{""};
        for (const FieldRule& rule : kPages[first].fields) {
            // A name wraps when the row, a space and the name would reach kParameterColumn. A
            // 40-character row and a 6-character name give 47, so the name starts a new row. A
            // row's first name is never moved, however long.
            if (!rows.back().empty() &&
                rows.back().size() + 1 + rule.parameter.size() >= kParameterColumn) {
                rows.emplace_back();
            }
            rows.back().append(rows.back().empty() ? "" : " ").append(rule.parameter);
        }
        // Only the first row carries the page names, and the rest pad an empty name column. Only
        // the last row is padded out and closed by the stored objects.
        for (std::size_t row = 0; row < rows.size(); ++row) {
            lines += "  ";
            AppendPadded(lines, row == 0 ? names : "", kPageColumn);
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

} // namespace

const std::string& UsageText() {
    static const std::string text =
        std::string(kUsageHead) +
        "PAGE and its parameters (a parameter not named keeps its default text):\n" + PageLines() +
        std::string(kUsageTail);
    return text;
}

namespace {

// ParseOptions calls this only after IsDcfCommand, so words[0] is check or sign and words[1] must
// be the one file.
void CheckDcfCommand(const Options& options) {
    const std::string command(options.words[0]);
    if (options.words.size() != 2) {
        throw UsageError(command + " takes one device configuration file");
    }
    if (options.batch || options.record || options.substitute) {
        throw UsageError(command + " takes no --batch, --record or --substitute");
    }
    // An empty -o is refused before the two commands are told apart, so check with an empty -o
    // reports this message, not the one below.
    if (options.output && options.output->empty()) {
        throw UsageError("-o needs a file name");
    }
    if (command == "check" && options.output) {
        throw UsageError("check writes nothing: -o belongs to sign");
    }
    if (command == "sign" && options.json) {
        throw UsageError("--json belongs to check");
    }
}

} // namespace

namespace {

// Where the option's value goes; nothing for an option without one.
std::optional<std::string_view>* ValueOption(Options& options, std::string_view argument) {
    // Returns the field to fill, so ParseOptions can both test an argument for being a value
    // option and store its value from one list of names.
    if (argument == "--node-id") {
        return &options.nodeId;
    }
    if (argument == "-o") {
        return &options.output;
    }
    if (argument == "--can") {
        return &options.can;
    }
    if (argument == "--bitrate") {
        return &options.bitrate;
    }
    if (argument == "--timeout") {
        return &options.timeout;
    }
    if (argument == "--against") {
        return &options.against;
    }
    return nullptr;
}

} // namespace

bool Options::IsDeviceCommand() const {
    return !words.empty() && words[0] == "device";
}

bool Options::IsDcfCommand() const {
    return !words.empty() && (words[0] == "check" || words[0] == "sign");
}

Options ParseOptions(std::span<const std::string_view> arguments) {
    Options options;
    bool optionsEnded = false;
    // A later occurrence of a value option overwrites an earlier one. A value is taken as it
    // stands even when it starts with dashes, so -o --json stores --json as the output.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (!optionsEnded && ValueOption(options, argument)) {
            if (i + 1 == arguments.size()) {
                throw UsageError(std::string(argument) + " needs a value");
            }
            *ValueOption(options, argument) = arguments[++i];
        } else if (optionsEnded || !argument.starts_with("--")) {
            options.words.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--record") {
            options.record = true;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--substitute") {
            options.substitute = true;
        } else if (argument == "--save") {
            options.save = true;
        } else if (argument == "--yes") {
            options.yes = true;
        } else if (argument == "--batch") {
            options.batch = true;
            // The file is optional: the next argument is taken unless it starts with "--". So
            // "--batch in.txt" reads in.txt, and "--batch --json" keeps batchFile at "-".
            if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
                options.batchFile = arguments[++i];
            }
        } else {
            throw UsageError("unknown option " + QuotedWord(argument));
        }
    }
    // Help and version answer before any check, so they are honoured whatever else the line holds.
    if (options.help || options.version) {
        return options;
    }
    if (options.IsDeviceCommand()) {
        return options; // the device request says what is wrong with them
    }
    // From here on the command is a file command or a calculation, and neither takes the device
    // options.
    if (options.can || options.bitrate || options.timeout || options.against || options.save ||
        options.yes) {
        throw UsageError("--can, --bitrate, --timeout, --against, --save and --yes belong to "
                         "device check and sign");
    }
    if (options.IsDcfCommand()) {
        CheckDcfCommand(options);
        return options;
    }
    // A calculation takes neither option; when both are given, the message names --node-id.
    if (options.nodeId || options.output) {
        throw UsageError(std::string(options.nodeId ? "--node-id" : "-o") +
                         " belongs to check and sign");
    }
    // A calculation needs exactly one source: the batch file or the words, whose first is the
    // page.
    if (options.batch && !options.words.empty()) {
        throw UsageError("--batch takes its calculations from the file, not from the command line");
    }
    if (!options.batch && options.words.empty()) {
        throw UsageError("no page given");
    }
    return options;
}

} // namespace tessarel::cli
