/*
 * Builds a DeviceRequest from the command line and runs device check, device sign or device write
 * against one CAN node. ParseDeviceRequest checks the channel address, node ID, bitrate, timeout
 * and file options in turn and throws UsageError naming the accepted forms at the first bad one.
 * RunDeviceCommand reads and checks the file first, so an unfit file is refused before the channel
 * opens. It then reads the node's encoder objects into a ConfigurationCheck, adds identity and
 * value differences from the file, and hands a DeviceSession to SignDevice or WriteDevice, or
 * reports the check itself. StopSignals counts signals: the first ends the run between steps, the
 * second cuts any wait, and a stop, channel or SDO error ends with kBadUsage and a message.
 */
#include "cli/commands/DeviceCommand.h"

#include "can/SerialLine.h"
#include "can/TracingChannel.h"
#include "cli/answers/CheckAnswer.h"
#include "cli/answers/DeviceAnswer.h"
#include "cli/commands/DeviceWriting.h"
#include "cli/commands/FileCommand.h"
#include "cli/messages/ExitStatus.h"
#include "cli/messages/ShownText.h"
#include "dcf/DcfCheck.h"
#include "dcf/DcfNumber.h"
#include "device/DeviceSource.h"
#include "encoding/AsciiText.h"
#include "files/StopSignals.h"
#include "files/Terminal.h"

namespace tessarel::cli {
namespace {

using check::ConfigurationCheck;
using check::Finding;

// The longest --timeout accepted; ParseDeviceRequest takes 1 to 60000 milliseconds, a minute at
// most.
constexpr std::int64_t kLongestTimeoutMs = 60000;

// Joins each supported rate's text with ", ", skipping the separator before the first, so rates
// "A" and "B" give "A, B"; used in usage messages only.
std::string RatesText() {
    std::string text;
    for (const can::Bitrate& rate : can::Bitrates()) {
        text.append(text.empty() ? "" : ", ").append(rate.text);
    }
    return text;
}

// A first stop signal ends the run after the step under way, a second one any wait.
bool StopAsked() {
    return StopSignals::Received() > 0;
}
// CutWait goes to the channel and the SdoClient, so only a second signal interrupts a wait already
// under way; StopAsked is tested between steps.
bool CutWait() {
    return StopSignals::Received() > 1;
}

// The device's value goes into text and the file's into comparedText, with the file's name in
// comparedFile; CompareValues passes an empty text for the side that lacks the value. The other
// fields stay value-initialized.
Finding Difference(Finding::Problem problem, const check::ObjectAddress& address,
                   std::string parameter, std::string deviceText, std::string_view file,
                   std::string fileText) {
    Finding finding{};
    finding.problem = problem;
    finding.address = address;
    finding.parameter = std::move(parameter);
    finding.text = std::move(deviceText);
    finding.comparedFile = std::string(file);
    finding.comparedText = std::move(fileText);
    return finding;
}

// The file's note that its NodeID is another node than --node-id names, where it is;
// a NodeID that is no node ID (an unconfigured 0xFF) names none.
const Finding* OtherNode(const ConfigurationCheck& file) {
    // Only notes are searched, and the first matching one is returned; the pointer points into
    // file.notes and is valid only while that vector is unchanged.
    for (const Finding& note : file.notes) {
        if (note.problem == Finding::Problem::NodeIdOverridden &&
            note.number.status == check::ValueNumber::Status::Read &&
            note.number.value >= check::kLowestNodeId &&
            note.number.value <= check::kHighestNodeId) {
            return &note;
        }
    }
    return nullptr;
}

// Whether the node is the device the file configures: a finding where the vendor or the
// product differs, a note where the revision or the serial number does, a finding where
// the file's NodeID is another node.
void CompareIdentity(const ConfigurationCheck& file, std::string_view name,
                     ConfigurationCheck& device) {
    // Each row pairs a pointer-to-member into DeviceIdentity with the identity object's sub-index,
    // a name for messages and the problem kind, so one loop compares all four fields.
    struct Part {
        std::optional<std::uint32_t> check::DeviceIdentity::*value;
        std::uint8_t subIndex;
        const char* parameter;
        Finding::Problem problem;
    };
    const Part parts[] = {
        {&check::DeviceIdentity::vendorId, 1, "vendor ID", Finding::Problem::DiffersFromFile},
        {&check::DeviceIdentity::productCode, 2, "product code", Finding::Problem::DiffersFromFile},
        {&check::DeviceIdentity::revision, 3, "revision", Finding::Problem::IdentityDiffers},
        {&check::DeviceIdentity::serialNumber, 4, "serial number",
         Finding::Problem::IdentityDiffers},
    };
    for (const Part& part : parts) {
        const std::optional<std::uint32_t>& held = device.identity.*part.value;
        const std::optional<std::uint32_t>& configured = file.identity.*part.value;
        // A field unread on either side is skipped, so a missing identity value gives no finding;
        // both values are shown as 8-digit hex, and Finding::IsNote on the row's problem decides
        // whether the result is a note or a finding.
        if (held && configured && *held != *configured) {
            Finding finding =
                Difference(part.problem, {check::kIdentityObject, part.subIndex}, part.parameter,
                           HexText(*held, 8), name, HexText(*configured, 8));
            (Finding::IsNote(part.problem) ? device.notes : device.findings)
                .push_back(std::move(finding));
        }
    }
    // The note is copied and retagged as OtherNode; its line is cleared because the copy is added
    // to the device's check, not to the file's.
    if (const Finding* other = OtherNode(file)) {
        Finding finding = *other;
        finding.problem = Finding::Problem::OtherNode;
        finding.comparedFile = std::string(name);
        finding.line = std::nullopt;
        device.findings.push_back(std::move(finding));
    }
}

// A finding for each value the device and the file both hold that differs, and for
// each the one holds and the other does not; the signatures too, unless they are what
// is to be written.
void CompareValues(const ConfigurationCheck& file, std::string_view name, bool signatures,
                   ConfigurationCheck& device) {
    // With signatures true every address is compared; otherwise any address that is a signature
    // slot of one of the file's blocks is skipped. RunDeviceCommand passes true only for device
    // check.
    const auto compared = [&](const check::ObjectAddress& address) {
        return signatures || std::none_of(file.signatures.begin(), file.signatures.end(),
                                          [&](const check::SignatureCheck& s) {
                                              return s.block->signature == address;
                                          });
    };
    // The int64 value is cast to uint64 before HexText, so the shown digits are its raw bits.
    const auto text = [](std::int64_t value) { return HexText(static_cast<std::uint64_t>(value)); };
    // First pass: each device value missing from the file, with an empty file text, or holding a
    // different number.
    for (const auto& [address, value] : device.values) {
        const auto inFile = file.values.find(address);
        if (!compared(address)) {
            continue;
        }
        if (inFile == file.values.end()) {
            device.findings.push_back(Difference(Finding::Problem::DiffersFromFile, address,
                                                 value.parameter, text(value.value), name, ""));
        } else if (inFile->second.value != value.value) {
            device.findings.push_back(Difference(Finding::Problem::DiffersFromFile, address,
                                                 value.parameter, text(value.value), name,
                                                 text(inFile->second.value)));
        }
    }
    // Second pass: only file values the device lacks, shown with an empty device text; values both
    // hold were already handled above, so none is reported twice.
    for (const auto& [address, value] : file.values) {
        if (compared(address) && !device.values.contains(address)) {
            device.findings.push_back(Difference(Finding::Problem::DiffersFromFile, address,
                                                 value.parameter, "", name, text(value.value)));
        }
    }
}

// NoEncoder is tested before Clean, so a node without the encoder's objects gets kNoEncoder and
// not kRefused.
int StatusOf(const ConfigurationCheck& check) {
    return check.NoEncoder() ? kNoEncoder : check.Clean() ? kDone : kRefused;
}

// The file to write is the reviewed configuration: clean and signed, and for this node.
int RefuseFileToWrite(const ConfigurationCheck& file, const std::string& name,
                      const std::string& node, Output& out) {
    // Every note and finding is shown first. Then the first failing test decides: findings give
    // StatusOf, then unmatched signatures, then a NodeID naming another node, each with kRefused.
    for (const Finding& finding : file.notes) {
        out.SayLine(FindingLine(name, finding, file));
    }
    for (const Finding& finding : file.findings) {
        out.SayLine(FindingLine(name, finding, file));
    }
    const std::string refused = name + " not written to " + node + ": ";
    if (!file.findings.empty()) {
        out.Say(refused + (file.NoEncoder() ? "it holds none of the encoder's objects"
                                            : "the configuration has findings"));
        return StatusOf(file);
    }
    // Here the file has no findings, so a check that is not clean is reported as signatures that
    // do not match the values.
    if (!file.Clean()) {
        out.Say(refused + "its signatures are not those of its values (sign it first)");
        return kRefused;
    }
    if (const Finding* other = OtherNode(file)) {
        out.Say(refused + "it configures another node ([" + other->section +
                "] NodeID=" + ShownText(other->text) + ")");
        return kRefused;
    }
    return kDone;
}

// With --trace each frame line goes to out.SayLine; the lambda holds out by reference, so out must
// outlive the returned channel, as it does in RunDeviceCommand.
std::unique_ptr<can::CanChannel> OpenChannel(const DeviceRequest& request, Output& out) {
    std::unique_ptr<can::CanChannel> channel =
        can::OpenChannel(request.address, {request.bitrate, request.timeout, CutWait});
    if (!request.trace) {
        return channel;
    }
    return std::make_unique<can::TracingChannel>(
        std::move(channel), [&out](std::string_view line) { out.SayLine(line); });
}

// JSON writes one object, the device head with the address and identity followed by the check.
// Text shows the notes, then one line with the address, node and identity, then the report. The
// buffer is committed once and the status follows StatusOf.
int ReportCheck(const DeviceRequest& request, const ConfigurationCheck& check, Output& out) {
    const std::string node = NodeText(request.nodeId);
    if (request.json) {
        AppendCheckJson(
            out.Buffer(),
            [&](JsonWriter& json) {
                WriteJsonDeviceHead(json, request.address.Text(), check.identity);
            },
            check);
    } else {
        for (const Finding& note : check.notes) {
            out.SayLine(FindingLine(node, note, check));
        }
        out.Buffer() +=
            request.address.Text() + " " + node + ": " + IdentityText(check.identity) + "\n";
        AppendCheckReport(out.Buffer(), node, "the device", check);
    }
    out.Commit();
    return StatusOf(check);
}

} // namespace

// Options are checked in order: --can, --node-id, the bitrate, --timeout, then --yes; the first
// problem throws.
DeviceRequest ParseDeviceRequest(const Options& options, std::FILE* standardInput) {
    DeviceRequest request;
    request.command = options.command;
    const std::string command(RowOf(options.command).name);
    const std::string_view canOption = RowOf(Option::Can).name;
    if (!options.Has(Option::Can)) {
        throw UsageError(command + " needs " + std::string(canOption) + " " +
                         can::ChannelFormsText());
    }
    const std::string_view can = options.Value(Option::Can);
    const std::optional<can::ChannelAddress> address = can::ParseChannelAddress(can);
    if (!address) {
        // The list of line speeds is added to the message only when the text holds '@'.
        std::string speeds;
        for (const std::uint32_t speed : can::kLineSpeeds) {
            speeds.append(speeds.empty() ? "" : ", ").append(std::to_string(speed));
        }
        throw UsageError(
            std::string(canOption) + " takes " + can::ChannelFormsText() +
            (can.find('@') == std::string_view::npos ? "" : ", SPEED one of " + speeds) + ", not " +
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
    const std::string kind(address->kind->name);
    // A bitrate is required for kinds whose rate is given on the command line and refused for the
    // others, naming what sets their rate.
    if (address->kind->bitrate == can::BitrateSource::Given) {
        if (!options.Has(Option::Bitrate)) {
            throw UsageError(bitrateOption + " is required with " + kind +
                             ": a wrong rate disturbs a running bus, so it is never guessed (" +
                             RatesText() + ")");
        }
        request.bitrate = can::ParseBitrate(options.Value(Option::Bitrate));
        if (!request.bitrate) {
            throw UsageError(bitrateOption + " takes " + RatesText() + ", not " +
                             QuotedWord(options.Value(Option::Bitrate)));
        }
    } else if (options.Has(Option::Bitrate)) {
        throw UsageError(bitrateOption + " belongs to " + can::KindsGivenTheRateText() + ": " +
                         kind + " runs at the rate set with " +
                         std::string(address->kind->rateSetBy));
    }
    if (options.Has(Option::Timeout)) {
        const std::string_view text = options.Value(Option::Timeout);
        // The DCF number reader is used with no node ID to apply; octal input, a value using the
        // node ID, and values outside 1..60000 are refused, so "500" gives 500 ms and "0" throws.
        const check::ValueNumber number = dcf::ParseDcfNumber(text, std::nullopt);
        if (number.status != check::ValueNumber::Status::Read || number.octal ||
            number.usesNodeId || number.value < 1 || number.value > kLongestTimeoutMs) {
            throw UsageError(std::string(RowOf(Option::Timeout).name) +
                             " takes milliseconds from 1 to " + std::to_string(kLongestTimeoutMs) +
                             ", not " + QuotedWord(text));
        }
        request.timeout = std::chrono::milliseconds(number.value);
    }
    // --against names the file for any command; device write without it takes its first operand.
    if (options.Has(Option::Against)) {
        request.file = std::string(options.Value(Option::Against));
    } else if (options.command == Command::DeviceWrite) {
        request.file = std::string(options.operands.front());
    }
    request.save = options.Has(Option::Save);
    request.yes = options.Has(Option::Yes);
    request.json = options.Has(Option::Json);
    request.trace = options.Has(Option::Trace);
    // device sign and device write ask before writing, so without a terminal on standard input
    // they need --yes; device check never asks.
    if (options.command != Command::DeviceCheck && !request.yes && !IsTerminal(standardInput)) {
        throw UsageError(command + " writes to the node: with no terminal to ask on, " +
                         std::string(RowOf(Option::Yes).name) + " is required");
    }
    return request;
}

int RunDeviceCommand(const DeviceRequest& request, std::FILE* standardInput, Output& out) {
    // From here on a stop signal ends the run after the step under way, with an account.
    const StopSignals signals;
    const std::string node = NodeText(request.nodeId);
    std::optional<ConfigurationCheck> file;
    // The file is read and checked for the requested node before the bus is touched; an unreadable
    // file returns kBadUsage, and for write an unfit one is refused here.
    if (request.file) {
        const std::optional<TextFile> text = ReadDcfFile(*request.file, out);
        if (!text) {
            return kBadUsage;
        }
        file = dcf::CheckDcf(text->text, request.nodeId);
        if (request.command == Command::DeviceWrite) {
            if (const int refused = RefuseFileToWrite(*file, *request.file, node, out);
                refused != kDone) {
                return refused;
            }
        }
    }
    // status stays kBadUsage unless ReportCheck sets it; sign and write return their own status
    // from inside the try block.
    int status = kBadUsage;
    try {
        const auto channel = OpenChannel(request, out);
        // A first signal that arrived while the adapter opened ends the run before any read.
        if (StopAsked()) {
            out.Say(node + ": stopped by a signal while the adapter opened; nothing was read or "
                           "written");
            return kBadUsage;
        }
        // The client sits on the channel, the reader on the client with StopAsked, and the source
        // on the reader; the two check calls do all reading through the source.
        device::SdoClient client(*channel, request.nodeId, request.timeout, CutWait);
        device::DeviceReader reader(client, StopAsked);
        ConfigurationCheck check;
        check.nodeId = request.nodeId;
        device::DeviceSource source(reader);
        check::CheckEncoderObjects(source, check);
        check::NoteConfigurationValid(source, check, "device sign writes it");
        // Identity is compared for every command given a file, values only for check and sign.
        if (file) {
            CompareIdentity(*file, *request.file, check);
            if (request.command != Command::DeviceWrite) {
                CompareValues(*file, *request.file, request.command == Command::DeviceCheck, check);
            }
        }
        // The session holds references to request, reader, check, file, standardInput and out; all
        // of them live until the try block ends, so SignDevice and WriteDevice finish while the
        // channel is open.
        const DeviceSession session{request,       reader, check, file ? &*file : nullptr,
                                    standardInput, out};
        switch (request.command) {
        case Command::DeviceSign:
            return SignDevice(session);
        case Command::DeviceWrite:
            return WriteDevice(session);
        default:
            status = ReportCheck(request, check, out);
        }
    } catch (const device::ReadStopped&) {
        out.Say(node + ": stopped by a signal while reading; nothing was written");
        return kBadUsage;
    } catch (const can::WaitCutShort& error) {
        out.Say(std::string(error.what()) + "; nothing was written");
        return kBadUsage;
    } catch (const can::ChannelError& error) {
        out.Say(error.what());
        return kBadUsage;
    } catch (const device::SdoFailure& error) {
        const bool cut = error.GetKind() == device::SdoFailure::Kind::CutShort;
        out.Say(std::string(error.what()) + (cut ? "; nothing was written" : ""));
        return kBadUsage;
    }
    // A signal after the last read still turns the status to kBadUsage, although the report is
    // already committed.
    if (StopAsked()) {
        out.Say(node + ": stopped by a signal after the last read");
        return kBadUsage;
    }
    return status;
}

} // namespace tessarel::cli
