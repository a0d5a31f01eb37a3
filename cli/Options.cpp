#include "cli/Options.h"

#include "cli/CalculationRequest.h"

namespace tessarel::cli {

const char* const kUsage =
    "usage: tessarel-signature [--record] [--json] [--substitute] PAGE [NAME=TEXT ...]\n"
    "       tessarel-signature [--record] [--json] [--substitute] --batch [FILE|-]\n"
    "       tessarel-signature --help | --version\n"
    "\n"
    "Computes the configuration signature (CRC-16) of one page of parameters.\n"
    "\n"
    "PAGE and its parameters (a parameter not named keeps its default text):\n"
    "  srdo1, srdo2  direction refresh-time srvt cob-id1 cob-id2    (0x13FF sub 1, sub 2)\n"
    "  position      rotation-direction preset-value                (0x61FF sub 1)\n"
    "  speed         rotation-direction preset-value speed-source\n"
    "                integration-time multiplier divisor            (0x61FF sub 2)\n"
    "TEXT is decimal or hexadecimal with a leading 0x, read exactly as the window reads it.\n"
    "\n"
    "  --record      also print the signed record's bytes in hexadecimal\n"
    "  --json        print one JSON object per calculation\n"
    "  --substitute  replace a refused value by the field's substitute, as the window\n"
    "                does, with a warning; without it a refused value is an error\n"
    "  --batch       one calculation per line of FILE (or standard input): PAGE\n"
    "                [NAME=TEXT ...], TEXT may be quoted with \"; blank lines and\n"
    "                lines starting with # are skipped\n"
    "\n"
    "Exit status: 0 done, 1 a value was refused, 2 bad usage or a malformed line.\n";

Options ParseOptions(std::span<const std::string_view> arguments) {
    Options options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || !argument.starts_with("--")) {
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
        } else if (argument == "--batch") {
            options.batch = true;
            if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
                options.batchFile = arguments[++i];
            }
        } else {
            throw UsageError("unknown option '" + std::string(argument) + "'");
        }
    }
    if (options.help || options.version) {
        return options;
    }
    if (options.batch && !options.words.empty()) {
        throw UsageError("--batch takes its calculations from the file, not from the command line");
    }
    if (!options.batch && options.words.empty()) {
        throw UsageError("no page given");
    }
    return options;
}

} // namespace tessarel::cli
