// The simulated encoder as a program of its own, for the end-to-end tests of the
// built programs (the Windows one under Wine included): prints the pseudo-terminal to
// open, serves until its standard input ends, then prints what was written to it and
// every frame it saw.
#include "encoding/AsciiText.h"
#include "tests/support/device/SimulatedSlcanAdapter.h"

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>

namespace {

using tessarel::testing::SimulatedEncoder;
using tessarel::testing::SimulatedSlcanAdapter;

// An empty problem means --help: usage goes to standard output and the exit code is 0. Otherwise
// the problem and the usage go to standard error and the exit code is 2.
[[noreturn]] void Usage(const std::string& problem) {
    (problem.empty() ? std::cout : std::cerr)
        << (problem.empty() ? "" : "simulated_encoder: " + problem + "\n")
        << "usage: simulated_encoder [--node-id N] [--set INDEX:SUB=VALUE/WIDTH]...\n"
           "       [--remove INDEX]... [--read-abort INDEX:SUB=CODE]... [--write-abort CODE]\n"
           "       [--silent] [--silent-object INDEX:SUB]... [--segmented] [--noise]\n"
           "       [--writes-lost] [--write-delay MS] [--malformed "
           "short|command|object|toggle|longer]\n"
           "       [--adapter-mute] [--refuse-bitrate] [--refuse-open] [--refuse-frames]\n"
           "       [--write-abort-at INDEX:SUB=CODE]... [--lost-answer INDEX:SUB]...\n"
           "       [--silent-read-back INDEX:SUB]... [--hang-up-at-read-back INDEX:SUB]...\n"
           "       [--download-delay INDEX:SUB=MS]... [--upload-delay INDEX:SUB=MS]...\n"
           "       [--read-back-delay INDEX:SUB=MS]... [--unsized] [--open-delay MS]\n"
           "Prints 'waiting WHAT' as soon as a delay begins (WHAT: open, upload INDEX:SUB,\n"
           "download INDEX:SUB). Once standard input ends and what came is handled, prints\n"
           "what was written and every frame and command seen.\n";
    std::exit(problem.empty() ? 0 : 2);
}

std::uint32_t Number(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    // Base 0 takes decimal, 0x hex and leading-zero octal: "0x1301" gives 4865 and "010" gives 8.
    const unsigned long value = std::strtoul(copy.c_str(), &end, 0);
    // Empty text or trailing characters, as in "12ms", are rejected. Callers narrow the result
    // further, so --node-id 300 becomes 44.
    if (copy.empty() || *end != '\0') {
        Usage("not a number: " + copy);
    }
    return static_cast<std::uint32_t>(value);
}

// Declared ahead because AddressAndNumber, defined first, uses it.
SimulatedEncoder::Address Address(std::string_view text);

// INDEX:SUB=NUMBER.
std::pair<SimulatedEncoder::Address, std::uint32_t> AddressAndNumber(std::string_view text) {
    // The text splits at the first '=': "0x1301:5=0x08000022" gives the address 0x1301:5 and that
    // code.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        Usage("not INDEX:SUB=NUMBER: " + std::string(text));
    }
    return {Address(text.substr(0, equals)), Number(text.substr(equals + 1))};
}

SimulatedEncoder::Address Address(std::string_view text) {
    // The text splits at the first colon. The index is narrowed to 16 bits and the sub-index to 8,
    // so a sub-index of 256 wraps to 0.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        Usage("not INDEX:SUB: " + std::string(text));
    }
    return {static_cast<std::uint16_t>(Number(text.substr(0, colon))),
            static_cast<std::uint8_t>(Number(text.substr(colon + 1)))};
}

} // namespace

int main(int argc, char** argv) {
    std::uint8_t nodeId = 5;
    // Settings are gathered first and applied only once the encoder exists with the node id given.
    struct Setting {
        SimulatedEncoder::Address address;
        std::uint32_t value;
        std::size_t width;
    };
    std::vector<Setting> settings;
    std::vector<std::uint16_t> removed;
    SimulatedEncoder::Faults faults;
    SimulatedSlcanAdapter::Faults adapterFaults;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Takes the next argument and advances i, so the outer loop does not treat a value as an
        // option.
        const auto value = [&]() -> std::string_view {
            if (i + 1 >= argc) {
                Usage(std::string(option) + " needs a value");
            }
            return argv[++i];
        };
        if (option == "--help") {
            Usage("");
        }
        if (option == "--node-id") {
            nodeId = static_cast<std::uint8_t>(Number(value()));
        } else if (option == "--set") {
            // "0x6000:0=1/2" gives the address 0x6000:0, the value 1 and the width 2. The first
            // '/' must come after the '='.
            const std::string_view text = value();
            const std::size_t equals = text.find('=');
            const std::size_t slash = text.find('/');
            if (equals == std::string_view::npos || slash == std::string_view::npos ||
                slash < equals) {
                Usage("not INDEX:SUB=VALUE/WIDTH: " + std::string(text));
            }
            settings.push_back({Address(text.substr(0, equals)),
                                Number(text.substr(equals + 1, slash - equals - 1)),
                                Number(text.substr(slash + 1))});
        } else if (option == "--remove") {
            removed.push_back(static_cast<std::uint16_t>(Number(value())));
        } else if (option == "--read-abort") {
            const auto [address, code] = AddressAndNumber(value());
            faults.readAborts[address] = code;
        } else if (option == "--write-abort-at") {
            const auto [address, code] = AddressAndNumber(value());
            faults.writeAborts[address] = code;
        } else if (option == "--lost-answer") {
            faults.lostAnswers.insert(Address(value()));
        } else if (option == "--silent-read-back") {
            faults.silentReadBacks.insert(Address(value()));
        } else if (option == "--hang-up-at-read-back") {
            faults.hangUpAtReadBacks.insert(Address(value()));
        } else if (option == "--download-delay" || option == "--upload-delay" ||
                   option == "--read-back-delay") {
            const auto [address, delay] = AddressAndNumber(value());
            // The option name picks which of the three delay maps to fill. A later option for the
            // same address replaces an earlier one.
            auto& delays = option == "--download-delay" ? faults.downloadDelays
                           : option == "--upload-delay" ? faults.uploadDelays
                                                        : faults.readBackDelays;
            delays[address] = std::chrono::milliseconds(delay);
        } else if (option == "--unsized") {
            faults.unsized = true;
        } else if (option == "--open-delay") {
            adapterFaults.openDelay = std::chrono::milliseconds(Number(value()));
        } else if (option == "--write-abort") {
            faults.writeAbort = Number(value());
        } else if (option == "--silent") {
            faults.silent = true;
        } else if (option == "--silent-object") {
            faults.silentObjects.insert(Address(value()));
        } else if (option == "--segmented") {
            faults.segmented = true;
        } else if (option == "--write-delay") {
            faults.writeDelay = std::chrono::milliseconds(Number(value()));
        } else if (option == "--noise") {
            faults.noise = true;
        } else if (option == "--writes-lost") {
            faults.writesLost = true;
        } else if (option == "--malformed") {
            const std::string_view kind = value();
            using Malformed = SimulatedEncoder::Malformed;
            // An unknown kind calls Usage, which exits. The comma only gives the expression the
            // enum's type.
            faults.malformed =
                kind == "short"     ? Malformed::ShortFrame
                : kind == "command" ? Malformed::UnknownCommand
                : kind == "object"  ? Malformed::OtherObject
                : kind == "toggle"  ? Malformed::ToggleBit
                : kind == "longer"
                    ? Malformed::LongerThanSaid
                    : (Usage("unknown --malformed " + std::string(kind)), Malformed::None);
        } else if (option == "--adapter-mute") {
            adapterFaults.mute = true;
        } else if (option == "--refuse-bitrate") {
            adapterFaults.refuseBitrate = true;
        } else if (option == "--refuse-open") {
            adapterFaults.refuseOpen = true;
        } else if (option == "--refuse-frames") {
            adapterFaults.refuseFrames = true;
        } else {
            Usage("unknown option " + std::string(option));
        }
    }
    SimulatedEncoder encoder(nodeId);
    // Removals are applied before settings, whatever their order on the command line.
    for (const std::uint16_t index : removed) {
        encoder.Remove(index);
    }
    for (const Setting& setting : settings) {
        encoder.Set(setting.address.first, setting.address.second, setting.value, setting.width);
    }
    // Delay lines are printed from the adapter's thread. This mutex keeps them from interleaving
    // with each other and, held from the report on, with the report.
    std::mutex printing;
    const auto waiting = [&](const std::string& what) {
        const std::lock_guard lock(printing);
        std::cout << "waiting " << what << std::endl;
    };
    // Faults and listeners are set before the adapter exists, so its serving thread never answers
    // with the defaults.
    encoder.SetFaults(faults);
    encoder.OnDelay(waiting);
    SimulatedSlcanAdapter adapter(encoder, adapterFaults);
    adapter.OnDelay(waiting);
    // The path is printed first and flushed by endl, so whatever reads standard output learns
    // which terminal to open.
    std::cout << adapter.SlavePath() << std::endl;
    std::string ignored;
    // Standard input is read to its end and its lines discarded. Closing it is the signal to stop.
    while (std::getline(std::cin, ignored)) {
    }
    // What the program sent before it ended is answered before the report, late or not.
    adapter.Settle(std::chrono::milliseconds(300));
    const std::lock_guard lock(printing);
    // Sub-indices are listed in the order they were written, each with the value it holds now.
    for (const SimulatedEncoder::Address& address : encoder.Written()) {
        std::cout << "written " << tessarel::HexText(address.first) << ':' << int(address.second)
                  << " = " << tessarel::HexText(*encoder.Value(address.first, address.second))
                  << '\n';
    }
    for (const tessarel::can::CanFrame& frame : encoder.Received()) {
        // Each frame prints its id and then its data bytes, up to its length.
        std::cout << "received " << tessarel::HexText(frame.id);
        for (std::size_t i = 0; i < frame.length; ++i) {
            std::cout << ' ' << tessarel::HexText(frame.data[i]);
        }
        std::cout << '\n';
    }
    for (const std::string& command : adapter.Commands()) {
        // Frame lines beginning with t or T, and empty lines, are left out of the commands.
        if (!command.empty() && command.front() != 't' && command.front() != 'T') {
            std::cout << "command " << command << '\n';
        }
    }
    return 0;
}
