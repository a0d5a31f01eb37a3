/*
 * Runs check and sign on one device configuration file. RunFileCommand parses any --node-id first,
 * reads and decodes the file while keeping its identity as read, and runs CheckDcf once. It then
 * hands that one check to Check, which reports it as text or JSON, or to Sign, which refuses a
 * file with findings and otherwise writes the signed text and lists each signature. Output gathers
 * in out's buffer and is committed once per command. The result is an exit status: StatusOf's,
 * kDone, or kBadUsage when the file cannot be read or written.
 */
#include "cli/commands/FileCommand.h"

#include "cli/answers/CalculationAnswer.h"
#include "cli/answers/CheckAnswer.h"
#include "cli/messages/ExitStatus.h"
#include "cli/messages/ShownText.h"
#include "cli/request/CalculationRequest.h"
#include "dcf/DcfCheck.h"
#include "dcf/DcfSign.h"
#include "encoding/TextFile.h"
#include "files/FileRead.h"
#include "files/FileReplace.h"
#include "signature/SignatureText.h"

namespace tessarel::cli {
namespace {

// Findings and notes stand on lines of their own, FILE:LINE: first, as a compiler's.
void SayEach(Output& out, std::string_view file, const std::vector<check::Finding>& findings,
             const check::ConfigurationCheck& check) {
    for (const check::Finding& finding : findings) {
        out.SayLine(FindingLine(file, finding, check));
    }
}

// ParseNodeId throws UsageError for text that is no node ID; without the option nullopt goes on to
// CheckDcf.
std::optional<std::int64_t> NodeIdOption(const Options& options) {
    if (!options.Has(Option::NodeId)) {
        return std::nullopt;
    }
    return ParseNodeId(RowOf(Option::NodeId).name, options.Value(Option::NodeId));
}

int StatusOf(const check::ConfigurationCheck& check) {
    // A file holding none of the encoder's objects gives kNoEncoder even when it also has
    // findings; otherwise a clean check gives kDone and any other gives kRefused.
    return check.NoEncoder() ? kNoEncoder : check.Clean() ? kDone : kRefused;
}

int Check(const Options& options, const check::ConfigurationCheck& check, Output& out) {
    const std::string_view file = options.operands[0];
    if (options.Has(Option::Json)) {
        AppendCheckJson(
            out.Buffer(), [&](JsonWriter& json) { json.Key("file").String(file); }, check);
    } else {
        // Notes come before the report, each on its own FILE:LINE: line; the JSON form holds only
        // what AppendCheckJson writes of the check, with the file name under "file".
        SayEach(out, file, check.notes, check);
        AppendCheckReport(out.Buffer(), file, "the file", check);
    }
    out.Commit();
    return StatusOf(check);
}

int Sign(const Options& options, const TextFile& file, const FileIdentity& asRead,
         const check::ConfigurationCheck& check, Output& out) {
    const std::string name(options.operands[0]);
    SayEach(out, name, check.notes, check);
    // Notes are said in every case; only findings stop the signing, and then nothing is written.
    if (!check.findings.empty()) {
        SayEach(out, name, check.findings, check);
        out.Say(name + " not signed: " +
                (check.NoEncoder() ? "it holds none of the encoder's objects"
                                   : "the configuration has findings"));
        return StatusOf(check);
    }
    const std::string signedText = dcf::SignDcf(file.text, check);
    // A file that already holds every signature keeps its inode, its time and its links.
    const std::optional<std::string_view> output = options.ValueIfGiven(Option::Output);
    // With -o the output is written even when signing changed nothing; without it the file is
    // rewritten only when its text changed.
    if (output || signedText != file.text) {
        const std::string target(output.value_or(options.operands[0]));
        // Encoded back into the encoding the file was read in, so the size checked below is the
        // size written.
        const std::string bytes = EncodeTextFile(signedText, file.encoding);
        // What the added sections make of a file near the limit could be read back by no one.
        if (bytes.size() > kDcfFileLimit) {
            out.Say("cannot write " + target + ": the signed file would be " +
                    TooLargeReason(kDcfFileLimit) + ", more than check and sign read" +
                    (output ? "" : "; it is left as it was"));
            return kBadUsage;
        }
        // A configuration file is replaced in one step or not at all: never rewritten in
        // place, where a kill midway would leave it torn.
        // An edit made meanwhile to the file signed in its place is not undone.
        const FileReplaced replaced =
            ReplaceFileContents(target, bytes, InLockedFolder::Refuse,
                                output ? std::nullopt : std::optional<FileIdentity>(asRead));
        // asRead goes along only when the file replaced is the one read; an -o target is another
        // file and gets none.
        if (!replaced) {
            out.Say("cannot write " + target + ": " + replaced.reason +
                    (replaced.leftAsItWas ? "; it is left as it was" : "") +
                    (replaced.lockedFolder ? "; write the signed file elsewhere with -o" : ""));
            return kBadUsage;
        }
    }
    // Listed whether or not anything was written: a signature already matching says "already
    // stored", one that differed says "written", and an absent one is left out.
    for (const check::SignatureCheck& signature : check.signatures) {
        out.Buffer() += SignatureName(signature) + ": ";
        if (signature.absent) {
            out.Buffer() += "absent, not written\n";
        } else {
            out.Buffer() += FormatSignature(*signature.computed).hex +
                            (signature.Matches() ? " already stored\n" : " written\n");
        }
    }
    out.Commit();
    return kDone;
}

} // namespace

// Reads at most kDcfFileLimit bytes; any outcome other than Read, or bytes that do not decode, is
// said on out and gives nullopt. identity is set after a successful read, before decoding.
std::optional<TextFile> ReadDcfFile(const std::string& file, Output& out, FileIdentity* identity) {
    FileRead read = ReadWholeFile(file, kDcfFileLimit);
    if (read.outcome != FileRead::Outcome::Read) {
        out.Say(CannotRead(file, read.reason));
        return std::nullopt;
    }
    if (identity != nullptr) {
        *identity = read.identity;
    }
    std::optional<TextFile> text = DecodeTextFile(std::move(read.bytes));
    if (!text) {
        out.Say(CannotRead(file, kNotUtf16Reason));
    }
    return text;
}

// The node ID is parsed before the file is read, so a bad --node-id is refused without the file
// being touched.
int RunFileCommand(const Options& options, Output& out) {
    const std::optional<std::int64_t> nodeId = NodeIdOption(options);
    FileIdentity asRead;
    const std::optional<TextFile> text =
        ReadDcfFile(std::string(options.operands[0]), out, &asRead);
    if (!text) {
        return kBadUsage;
    }
    const check::ConfigurationCheck check = dcf::CheckDcf(text->text, nodeId);
    // Every command other than Sign that reaches here is reported as check.
    return options.command == Command::Sign ? Sign(options, *text, asRead, check, out)
                                            : Check(options, check, out);
}

} // namespace tessarel::cli
