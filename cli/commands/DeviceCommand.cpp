#include "cli/commands/DeviceCommand.h"

#include "cli/answers/CalculationAnswer.h"
#include "cli/answers/CheckAnswer.h"
#include "cli/commands/CalculationCommand.h"
#include "cli/commands/FileCommand.h"
#include "cli/messages/ExitStatus.h"
#include "cli/messages/ShownText.h"
#include "dcf/DcfCheck.h"
#include "dcf/DcfNumber.h"
#include "device/DeviceSource.h"
#include "device/DeviceWrites.h"
#include "device/SdoAbortCodes.h"
#include "encoding/AsciiText.h"
#include "files/Terminal.h"

#include <csignal>
#include <cstdio>
#include <iostream>

namespace tessarel::cli {
namespace {

using check::ConfigurationCheck;
using check::Finding;

constexpr std::int64_t kLongestTimeoutMs = 60000;

volatile std::sig_atomic_t interrupted = 0;

void NoteInterrupt(int) {
    interrupted = 1;
}

// Ctrl+C while signing: the write under way ends, no further one starts.
class InterruptWatch {
public:
    InterruptWatch() : previous_(std::signal(SIGINT, NoteInterrupt)) { interrupted = 0; }
    ~InterruptWatch() { std::signal(SIGINT, previous_); }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

private:
    void (*previous_)(int);
};

std::string RatesText() {
    std::string text;
    for (const can::Bitrate& rate : can::Bitrates()) {
        text.append(text.empty() ? "" : ", ").append(rate.text);
    }
    return text;
}

std::string NodeText(std::uint8_t nodeId) {
    return "node " + std::to_string(nodeId);
}

std::string Part(std::string_view name, const std::optional<std::uint32_t>& value) {
    return std::string(name) + " " + (value ? HexText(*value, 8) : std::string("unknown"));
}

std::string IdentityText(const device::DeviceIdentity& identity) {
    return Part("vendor ID", identity.vendorId) + ", " +
           Part("product code", identity.productCode) + ", " + Part("revision", identity.revision) +
           ", " + Part("serial number", identity.serialNumber);
}

void WriteJsonIdentityPart(JsonWriter& json, std::string_view key,
                           const std::optional<std::uint32_t>& value) {
    json.Key(key);
    if (value) {
        json.String(HexText(*value, 8));
    } else {
        json.Null();
    }
}

// "0x13FF sub 1", and the index alone for a plain variable's sub-index 0.
std::string WriteTarget(const device::DeviceWrite& write) {
    return HexText(write.index, 4) +
           (write.subIndex == 0 ? std::string() : " sub " + std::to_string(write.subIndex));
}

std::string WriteText(const device::DeviceWrite& write) {
    std::string text =
        WriteTarget(write) + " = " + HexText(write.value, static_cast<int>(2 * write.width));
    if (write.index == device::kStoreIndex) {
        return text + " (\"save\")";
    }
    return text + " (device holds " +
           (write.held ? HexText(*write.held, static_cast<int>(2 * write.width))
                       : std::string("nothing readable")) +
           ")";
}

// A finding for each value the device and the file both hold that differs, and for
// each the one holds and the other does not.
void CompareWithFile(const ConfigurationCheck& file, std::string_view name,
                     ConfigurationCheck& device) {
    const auto differs = [&](const check::ObjectAddress& address, const std::string& parameter,
                             std::string deviceText, std::string fileText) {
        Finding finding{};
        finding.problem = Finding::Problem::DiffersFromFile;
        finding.address = address;
        finding.parameter = parameter;
        finding.text = std::move(deviceText);
        finding.comparedFile = std::string(name);
        finding.comparedText = std::move(fileText);
        device.findings.push_back(std::move(finding));
    };
    for (const auto& [address, value] : device.values) {
        const auto inFile = file.values.find(address);
        if (inFile == file.values.end()) {
            differs(address, value.parameter, HexText(static_cast<std::uint64_t>(value.value)), "");
        } else if (inFile->second.value != value.value) {
            differs(address, value.parameter, HexText(static_cast<std::uint64_t>(value.value)),
                    HexText(static_cast<std::uint64_t>(inFile->second.value)));
        }
    }
    for (const auto& [address, value] : file.values) {
        if (!device.values.contains(address)) {
            differs(address, value.parameter, "", HexText(static_cast<std::uint64_t>(value.value)));
        }
    }
}

int StatusOf(const ConfigurationCheck& check) {
    return check.NoEncoder() ? kNoEncoder : check.Clean() ? kDone : kRefused;
}

bool Confirmed(std::uint8_t nodeId, Output& out) {
    out.Commit();
    std::fputs(("Write to " + NodeText(nodeId) + "? [y/N] ").c_str(), stderr);
    std::fflush(stderr);
    std::string answer;
    if (!std::getline(std::cin, answer)) {
        return false;
    }
    const std::string_view word = TrimBlanks(answer);
    return EqualIgnoringAsciiCase(word, "y") || EqualIgnoringAsciiCase(word, "yes");
}

// What a refusal means for the user, where the code alone does not say it.
std::string Advice(const device::WritesDone& done) {
    if (done.failure.find(HexText(device::kAbortDeviceState, 8)) == std::string::npos) {
        return {};
    }
    return "; a node in operational state refuses: switch it to pre-operational (this tool "
           "sends no NMT command) and sign again";
}

int Sign(const DeviceRequest& request, device::DeviceReader& reader,
         const ConfigurationCheck& check, Output& out) {
    const std::string node = NodeText(request.nodeId);
    if (!check.findings.empty()) {
        for (const Finding& finding : check.findings) {
            out.SayLine(FindingLine(node, finding, check));
        }
        out.Say(node + " not signed: " +
                (check.NoEncoder() ? "it holds none of the encoder's objects"
                                   : "the configuration has findings"));
        return StatusOf(check);
    }
    std::vector<device::SignatureToStore> signatures;
    for (const check::SignatureCheck& signature : check.signatures) {
        if (!signature.absent && signature.computed) {
            signatures.push_back({signature.block->signature.index,
                                  *signature.block->signature.subIndex, *signature.computed,
                                  signature.stored.value});
        }
    }
    const std::optional<std::uint64_t> flag = reader.Value(device::kValidFlagIndex, 0).Number();
    const std::vector<device::DeviceWrite> writes = device::PlanWrites(
        signatures, flag ? std::optional(static_cast<std::uint32_t>(*flag)) : std::nullopt,
        request.save);
    if (writes.empty()) {
        out.Buffer() +=
            node + ": nothing to write: the signatures are stored and 0x13FE holds 0xA5\n";
        out.Commit();
        return kDone;
    }
    for (const device::DeviceWrite& write : writes) {
        out.Buffer() += node + ": " + WriteText(write) + "\n";
    }
    if (!request.yes && !Confirmed(request.nodeId, out)) {
        out.Commit();
        out.Say(node + ": nothing written");
        return kRefused;
    }
    const InterruptWatch watch;
    // Each write is told as it is confirmed, so an interrupted run has said what it did.
    out.AnswerEachLine();
    out.Commit();
    const device::WritesDone done = device::WriteInOrder(
        reader.Client(), writes, [] { return interrupted != 0; },
        [&](const device::DeviceWrite& write) {
            out.Buffer() += node + ": " + WriteTarget(write) + " written" +
                            (write.readBack ? " and read back\n" : "\n");
            out.Commit();
        });
    if (done.failed || done.interrupted) {
        const std::size_t next = done.written.size();
        std::string said = done.interrupted
                               ? node + ": interrupted before writing " + WriteTarget(writes[next])
                               : done.failure + Advice(done);
        said += done.written.empty() ? "; nothing was written" : "; nothing written after it";
        out.Say(said);
        return kBadUsage;
    }
    return kDone;
}

} // namespace

DeviceRequest ParseDeviceRequest(const Options& options) {
    DeviceRequest request;
    request.sign = options.command == Command::DeviceSign;
    const std::string command(RowOf(options.command).name);
    const std::string_view canOption = RowOf(Option::Can).name;
    if (!options.Has(Option::Can)) {
        throw UsageError(command + " needs " + std::string(canOption) +
                         " slcan:PORT or socketcan:INTERFACE");
    }
    const std::string_view can = options.Value(Option::Can);
    const std::optional<can::ChannelAddress> address = can::ParseChannelAddress(can);
    if (!address) {
        throw UsageError(std::string(canOption) + " takes slcan:PORT or socketcan:INTERFACE, not " +
                         QuotedWord(can));
    }
    request.address = *address;
    const std::string_view nodeIdOption = RowOf(Option::NodeId).name;
    if (!options.Has(Option::NodeId)) {
        throw UsageError(command + " needs " + std::string(nodeIdOption) +
                         " N, the node to talk to (" + check::NodeIdRange() + ")");
    }
    request.nodeId =
        static_cast<std::uint8_t>(ParseNodeId(nodeIdOption, options.Value(Option::NodeId)));
    const std::string bitrateOption(RowOf(Option::Bitrate).name);
    if (address->kind == can::ChannelAddress::Kind::Slcan) {
        if (!options.Has(Option::Bitrate)) {
            throw UsageError(bitrateOption +
                             " is required with slcan: a wrong rate disturbs a "
                             "running bus, so it is never guessed (" +
                             RatesText() + ")");
        }
        request.bitrate = can::ParseBitrate(options.Value(Option::Bitrate));
        if (!request.bitrate) {
            throw UsageError(bitrateOption + " takes " + RatesText() + ", not " +
                             QuotedWord(options.Value(Option::Bitrate)));
        }
    } else if (options.Has(Option::Bitrate)) {
        throw UsageError(bitrateOption + " belongs to slcan: a SocketCAN interface runs at the "
                                         "rate set with ip link");
    }
    if (options.Has(Option::Timeout)) {
        const std::string_view text = options.Value(Option::Timeout);
        const check::ValueNumber number = dcf::ParseDcfNumber(text, std::nullopt);
        if (number.status != check::ValueNumber::Status::Read || number.octal ||
            number.usesNodeId || number.value < 1 || number.value > kLongestTimeoutMs) {
            throw UsageError(std::string(RowOf(Option::Timeout).name) +
                             " takes milliseconds from 1 to " + std::to_string(kLongestTimeoutMs) +
                             ", not " + QuotedWord(text));
        }
        request.timeout = std::chrono::milliseconds(number.value);
    }
    if (options.Has(Option::Against)) {
        request.against = std::string(options.Value(Option::Against));
    }
    request.save = options.Has(Option::Save);
    request.yes = options.Has(Option::Yes);
    request.json = options.Has(Option::Json);
    if (request.sign && !request.yes && !IsTerminal(stdin)) {
        throw UsageError(command + " writes to the node: with no terminal to ask on, " +
                         std::string(RowOf(Option::Yes).name) + " is required");
    }
    return request;
}

int RunDeviceCommand(const DeviceRequest& request, Output& out) {
    std::optional<ConfigurationCheck> file;
    if (request.against) {
        const std::optional<TextFile> text = ReadDcfFile(*request.against, out);
        if (!text) {
            return kBadUsage;
        }
        file = dcf::CheckDcf(text->text, request.nodeId);
    }
    const std::string node = NodeText(request.nodeId);
    try {
        const auto channel = can::OpenChannel(request.address, request.bitrate, request.timeout);
        device::SdoClient client(*channel, request.nodeId, request.timeout);
        device::DeviceReader reader(client);
        const device::DeviceIdentity identity = reader.Identity();
        ConfigurationCheck check;
        check.nodeId = request.nodeId;
        device::DeviceSource source(reader);
        check::CheckEncoderObjects(source, check);
        if (file) {
            CompareWithFile(*file, *request.against, check);
        }
        if (request.sign) {
            return Sign(request, reader, check, out);
        }
        if (request.json) {
            AppendCheckJson(
                out.Buffer(),
                [&](JsonWriter& json) {
                    json.Key("interface").String(request.address.Text());
                    json.Key("identity").BeginObject();
                    WriteJsonIdentityPart(json, "vendorId", identity.vendorId);
                    WriteJsonIdentityPart(json, "productCode", identity.productCode);
                    WriteJsonIdentityPart(json, "revision", identity.revision);
                    WriteJsonIdentityPart(json, "serialNumber", identity.serialNumber);
                    json.EndObject();
                },
                check);
        } else {
            out.Buffer() +=
                request.address.Text() + " " + node + ": " + IdentityText(identity) + "\n";
            AppendCheckReport(out.Buffer(), node, "the device", check);
        }
        out.Commit();
        return StatusOf(check);
    } catch (const can::ChannelError& error) {
        out.Say(error.what());
    } catch (const device::SdoFailure& error) {
        out.Say(error.what());
    }
    return kBadUsage;
}

} // namespace tessarel::cli
