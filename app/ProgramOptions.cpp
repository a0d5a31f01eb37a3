/*
 * Answers the window program's own options with a ready text, scanning the arguments in order so
 * that the first --help or --version found decides.
 */
#include "app/ProgramOptions.h"

#include "resources/Version.h"

#include <string_view>

std::optional<std::string> OptionAnswer(std::span<const char* const> arguments) {
    for (const std::string_view argument : arguments) {
        if (argument == "--help") {
            return "Usage: tessarel [--help | --version]\n"
                   "Opens the window that computes the configuration signatures of a CANopen\n"
                   "Safety encoder; tessarel-signature computes them on the command line.\n"
                   "\n"
                   "  --help     show this help and exit\n"
                   "  --version  show the version and exit\n";
        }
        if (argument == "--version") {
            return std::string("tessarel ") + TESSAREL_VERSION + "\n";
        }
    }
    // No option of its own, or no arguments at all: the caller goes on to open the window.
    return std::nullopt;
}
