/*
 * Carries out device sign and device write for a session that RunDeviceCommand has already read
 * and checked. SignDevice and WriteDevice decide whether the node may be written, gather values,
 * signatures, the current valid flag and the save choice into a ConfigurationToStore, and pass
 * PlanWrites' plan to CarryOut. CarryOut shows the plan, asks on the session's input unless --yes,
 * writes in order through the reader's SDO client, and gives the account as text lines or one JSON
 * object. A refusal returns kRefused or kNoEncoder, a failed, stopped or part-done run kBadUsage
 * with a note of what stays on the node.
 */
#include "cli/commands/DeviceWriting.h"

#include "cli/answers/CheckAnswer.h"
#include "cli/answers/DeviceAnswer.h"
#include "cli/answers/WriteAccount.h"
#include "cli/messages/ExitStatus.h"
#include "device/DeviceWrites.h"
#include "device/SdoAbortCodes.h"
#include "device/WritePlan.h"
#include "encoding/AsciiText.h"
#include "files/StopSignals.h"

#include <algorithm>

namespace tessarel::cli {
namespace {

using check::ConfigurationCheck;
using check::Finding;
using device::DeviceWrite;
using device::WritesDone;

// Passed to WriteInOrder, so a first signal stops the writes between two writes.
bool StopAsked() {
    return StopSignals::Received() > 0;
}

int StatusOf(const ConfigurationCheck& check) {
    return check.NoEncoder() ? kNoEncoder : check.Clean() ? kDone : kRefused;
}

// The account as one JSON object: the node, each planned write and how it ended, then
// the node's check.
void AppendJson(const DeviceSession& session, const WritesDone& done) {
    // stopped is true when the writes were interrupted or a signal came afterwards; Refuse passes
    // an empty WritesDone, so its account lists no writes.
    AppendCheckJson(
        session.out.Buffer(),
        [&](JsonWriter& json) {
            WriteJsonDeviceHead(json, session.request.address.Text(), session.device.identity);
            json.Key("writes");
            WriteJsonWrites(json, done);
            json.Key("stopped").Bool(done.interrupted || StopAsked());
            json.Key("validFlagLeftSet").Bool(ValidFlagLeftSet(done));
        },
        session.device);
}

// Nothing is written: the findings that say why, then the message.
int Refuse(const DeviceSession& session, const std::vector<Finding>& findings,
           const ConfigurationCheck& check, const std::string& message, int status) {
    // The findings are shown first; with --json the account is committed before the closing
    // message.
    const std::string node = NodeText(session.request.nodeId);
    for (const Finding& finding : findings) {
        session.out.SayLine(FindingLine(node, finding, check));
    }
    if (session.request.json) {
        AppendJson(session, {});
        session.out.Commit();
    }
    session.out.Say(message);
    return status;
}

// Reads sub-index 0 of the valid-flag object, truncating the number to 32 bits; nothing when the
// reader yields no number.
std::optional<std::uint32_t> ValidFlag(device::DeviceReader& reader) {
    const std::optional<std::uint64_t> flag = reader.Value(device::kValidFlagIndex, 0).Number();
    return flag ? std::optional(static_cast<std::uint32_t>(*flag)) : std::nullopt;
}

// The signatures computed over what the node is to hold, beside those it holds.
std::vector<device::SignatureToStore> Signatures(const ConfigurationCheck& computed,
                                                 const ConfigurationCheck& held) {
    // computed.signatures and held.signatures are indexed in parallel, so held must have at least
    // as many entries, block for block. Blocks that are absent or have no computed signature are
    // skipped. Sign passes the device's check twice; write passes the file's check and the
    // device's.
    std::vector<device::SignatureToStore> signatures;
    for (std::size_t i = 0; i < computed.signatures.size(); ++i) {
        const check::SignatureCheck& signature = computed.signatures[i];
        if (!signature.absent && signature.computed) {
            signatures.push_back({signature.block->signature.index,
                                  *signature.block->signature.subIndex, *signature.computed,
                                  held.signatures[i].stored.value});
        }
    }
    return signatures;
}

// The line typed, without its end; nothing where the input ended first or a signal cut
// the wait.
std::optional<std::string> Answer(std::FILE* in) {
    // Nothing when InputOrStop reports no input to read.
    if (!InputOrStop(in)) {
        return std::nullopt;
    }
    std::string answer;
    char part[256];
    // Reads in pieces of up to 255 characters until one ends in a newline, so a longer line is
    // joined whole; a last line without a newline is kept at end of input.
    while (std::fgets(part, sizeof part, in) != nullptr) {
        answer += part;
        if (answer.back() == '\n') {
            break;
        }
    }
    // An empty answer means the input ended at once; a read error throws away any part read.
    if (answer.empty() || std::ferror(in)) {
        return std::nullopt;
    }
    // Trailing CR and LF are stripped, so "yes\r\n" becomes "yes".
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) {
        answer.pop_back();
    }
    return answer;
}

bool SaysYes(std::string_view answer) {
    // Blanks are trimmed and case ignored: " Y " and "YES" count as yes, "yeah" and an empty line
    // do not.
    const std::string_view word = TrimBlanks(answer);
    return EqualIgnoringAsciiCase(word, "y") || EqualIgnoringAsciiCase(word, "yes");
}

// "sign again", "write again": what the user runs once the cause is mended.
std::string Again(const DeviceRequest& request) {
    return request.command == Command::DeviceSign ? "sign again" : "write again";
}

// What a refusal means for the user, where the code alone does not say it.
std::string Advice(const std::string& why, const DeviceRequest& request) {
    // Advice is given only when the reason contains the 8-digit hex text of kAbortDeviceState;
    // otherwise an empty string is appended.
    if (why.find(HexText(device::kAbortDeviceState, 8)) == std::string::npos) {
        return {};
    }
    return "; a node in operational state refuses: switch it to pre-operational (this tool "
           "sends no NMT command) and " +
           Again(request);
}

// Each planned write becomes an outcome built from the write alone, for the JSON account when the
// user declines.
WritesDone NoneWritten(const std::vector<DeviceWrite>& plan) {
    WritesDone done;
    for (const DeviceWrite& write : plan) {
        done.outcomes.push_back({write});
    }
    return done;
}

// Shows the plan, asks where it must, writes and gives the account: each write as it
// is done, and where the run stops, how each of the rest ended.
int CarryOut(const DeviceSession& session, const std::vector<DeviceWrite>& plan) {
    Output& out = session.out;
    const DeviceRequest& request = session.request;
    const std::string node = NodeText(request.nodeId);
    // An empty plan reports nothing to write, commits and returns kDone. A plan holding only the
    // save also prints that line in text mode but goes on to ask and write the save.
    const bool saveAlone = plan.size() == 1 && plan.front().purpose == device::WritePurpose::Save;
    if (plan.empty() || saveAlone) {
        const std::string line = node + ": nothing to write" + (saveAlone ? " but the save" : "") +
                                 ": the signatures are stored and 0x13FE holds 0xA5";
        if (request.json && plan.empty()) {
            AppendJson(session, {});
        } else if (!request.json) {
            out.Buffer() += line + "\n";
        }
        if (plan.empty()) {
            out.Commit();
            return kDone;
        }
    }
    // The plan lines are always built: text mode adds them to the buffer, and JSON mode shows them
    // beside the question.
    std::vector<std::string> lines;
    for (const DeviceWrite& write : plan) {
        lines.push_back(node + ": " + PlannedWriteText(write, plan));
    }
    if (!request.json) {
        for (const std::string& line : lines) {
            out.Buffer() += line + "\n";
        }
    }
    if (!request.yes) {
        // With --json the plan is no answer, but the one asked must see it.
        if (request.json) {
            for (const std::string& line : lines) {
                out.SayLine(line);
            }
        }
        out.Ask("Write to " + node + "? [y/N] ");
        const std::optional<std::string> answer = Answer(session.in);
        const bool stopped = StopAsked();
        // A signal at the question returns kBadUsage; no input or any answer but yes returns
        // kRefused, with every write listed as not done in the JSON account.
        if (stopped || !answer || !SaysYes(*answer)) {
            if (request.json) {
                AppendJson(session, NoneWritten(plan));
            }
            out.Commit();
            out.Say(node + (stopped ? ": stopped by a signal at the question; nothing was written"
                                    : ": nothing written"));
            return stopped ? kBadUsage : kRefused;
        }
    }
    // Each write is told as it is done, so that a run ended by force has said what it did.
    out.AnswerEachLine();
    out.Commit();
    // WriteInOrder tests StopAsked between writes; in text mode each outcome is committed at once
    // through the callback.
    const WritesDone done = device::WriteInOrder(
        session.reader.Client(), plan, StopAsked, [&](const device::WriteOutcome& outcome) {
            if (!request.json) {
                out.Buffer() += node + ": " + OutcomeText(outcome) + "\n";
                out.Commit();
            }
        });
    // unfinished is the first outcome not Written; in text mode it and every outcome after it are
    // appended once the run ends.
    const auto unfinished = std::find_if(done.outcomes.begin(), done.outcomes.end(),
                                         [](const device::WriteOutcome& outcome) {
                                             return outcome.state != device::WriteState::Written;
                                         });
    if (request.json) {
        AppendJson(session, done);
    } else {
        for (auto outcome = unfinished; outcome != done.outcomes.end(); ++outcome) {
            out.Buffer() += node + ": " + OutcomeText(*outcome) + "\n";
        }
    }
    out.Commit();
    // Even a whole run returns kBadUsage when a signal came during it.
    if (done.Whole()) {
        if (!StopAsked()) {
            return kDone;
        }
        out.Say(node + ": stopped by a signal after the write under way, the last one; " +
                WritesSummary(done));
        return kBadUsage;
    }
    // The reason is either the stop, naming the target of the first write not done, or the failed
    // write's own reason with any advice.
    const std::string why =
        done.interrupted
            ? node + ": stopped by a signal before writing " + WriteTarget(unfinished->write)
            : done.outcomes[*done.failed].why + Advice(done.outcomes[*done.failed].why, request);
    out.Say(why + "; " + WritesSummary(done));
    // The valid-flag warning is added only when ValidFlagLeftSet holds for the run.
    if (ValidFlagLeftSet(done)) {
        out.Say(node +
                ": 0x13FE still holds 0xA5 beside values that may have changed: at its next start "
                "the device checks the signatures, refuses a mismatch and starts no SRDO; " +
                Again(request) + " to finish");
    }
    return kBadUsage;
}

// The objects one of the two holds and the other does not: the file would leave them
// as the node holds them, or cannot be written whole.
std::vector<std::string> ObjectsNotInBoth(const ConfigurationCheck& file, std::string_view name,
                                          const ConfigurationCheck& device, std::string_view node) {
    // file.signatures and device.signatures are indexed in parallel; each block is named by its
    // configuration object and, when mapping is not 0, its mapping object too.
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < file.signatures.size(); ++i) {
        const check::EncoderBlock& block = *file.signatures[i].block;
        std::string objects = HexText(block.configuration, 4);
        if (block.mapping != 0) {
            objects += " and " + HexText(block.mapping, 4);
        }
        if (file.signatures[i].absent && !device.signatures[i].absent) {
            problems.push_back(std::string(node) + " holds " + objects + ", which " +
                               std::string(name) + " does not configure");
        } else if (!file.signatures[i].absent && device.signatures[i].absent) {
            problems.push_back(std::string(name) + " configures " + objects + ", which " +
                               std::string(node) + " does not hold");
        }
    }
    return problems;
}

} // namespace

// Any finding refuses. The signatures stored are the ones computed from the node's own values, and
// the valid flag is read afresh before planning.
int SignDevice(const DeviceSession& session) {
    const ConfigurationCheck& check = session.device;
    if (!check.findings.empty()) {
        return Refuse(session, check.findings, check,
                      NodeText(session.request.nodeId) + " not signed: " +
                          (check.NoEncoder() ? "it holds none of the encoder's objects"
                                             : "the configuration has findings"),
                      StatusOf(check));
    }
    device::ConfigurationToStore configuration;
    configuration.signatures = Signatures(check, check);
    configuration.validFlag = ValidFlag(session.reader);
    configuration.save = session.request.save;
    return CarryOut(session, device::PlanWrites(configuration));
}

int WriteDevice(const DeviceSession& session) {
    const ConfigurationCheck& file = *session.file;
    const ConfigurationCheck& device = session.device;
    const std::string& name = *session.request.file;
    const std::string node = NodeText(session.request.nodeId);
    // The node is the encoder, the one the file configures, with the same objects.
    std::vector<Finding> refusals;
    // Only these three problem kinds stop a write; other findings of the device check do not.
    for (const Finding& finding : device.findings) {
        if (finding.problem == Finding::Problem::NotTheEncoders ||
            finding.problem == Finding::Problem::NoEncoderObject ||
            finding.problem == Finding::Problem::DiffersFromFile) {
            refusals.push_back(finding);
        }
    }
    if (!refusals.empty()) {
        return Refuse(session, refusals, device,
                      node + " not written: " +
                          (device.NoEncoder() ? "it holds none of the encoder's objects"
                                              : "it is not the device " + name + " configures"),
                      device.NoEncoder() ? kNoEncoder : kRefused);
    }
    // After identity and values, blocks that only one of the two holds also refuse the write, with
    // one line for each.
    if (const std::vector<std::string> problems = ObjectsNotInBoth(file, name, device, node);
        !problems.empty()) {
        for (const std::string& problem : problems) {
            session.out.SayLine(problem);
        }
        return Refuse(session, {}, device,
                      node + " not written: it and " + name + " hold other objects", kRefused);
    }
    device::ConfigurationToStore configuration;
    // Each file value except signature slots is stored, since Signatures supplies those. The
    // sub-index defaults to 0, the size comes from DeclaredSize, which must know the address, and
    // the device's value goes beside it where the device holds one.
    for (const auto& [address, value] : file.values) {
        const check::ObjectAddress& at = address;
        const bool signature =
            std::any_of(file.signatures.begin(), file.signatures.end(),
                        [&](const check::SignatureCheck& s) { return s.block->signature == at; });
        if (signature) {
            continue;
        }
        const std::uint8_t subIndex = address.subIndex.value_or(0);
        const auto held = device.values.find(address);
        configuration.values.push_back(
            {address.index, subIndex, static_cast<std::uint32_t>(value.value),
             *check::DeclaredSize(address.index, subIndex),
             held == device.values.end()
                 ? std::nullopt
                 : std::optional(static_cast<std::uint32_t>(held->second.value))});
    }
    // Signatures are computed from the file and set beside those the device now holds.
    configuration.signatures = Signatures(file, device);
    configuration.validFlag = ValidFlag(session.reader);
    configuration.save = session.request.save;
    return CarryOut(session, device::PlanWrites(configuration));
}

} // namespace tessarel::cli
