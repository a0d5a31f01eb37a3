/*
 * Runs the check and sign commands on a device configuration file. The file is read whole up to
 * kDcfFileLimit and decoded if it starts with a UTF-16 mark. It is then checked with the node ID
 * from --node-id if one was given. check writes a text or JSON report. sign refuses when there are
 * any findings; otherwise it writes the signed text back in the file's own encoding and lists what
 * happened to each signature.
 */
#include "cli/DcfCommand.h"

#include "cli/CalculationRequest.h"
#include "cli/DcfEncoding.h"
#include "cli/DcfReport.h"
#include "cli/Report.h"
#include "dcf/DcfSign.h"
#include "ini/FileRead.h"
#include "ini/FileReplace.h"
#include "signature/SignatureText.h"

namespace tessarel::cli {
namespace {

// Findings and notes stand on lines of their own, FILE:LINE: first, as a compiler's.
void SayEach(Output& out, std::string_view file, const std::vector<dcf::Finding>& findings,
             const dcf::DcfCheck& check) {
    for (const dcf::Finding& finding : findings) {
        out.SayLine(FindingLine(file, finding, check));
    }
}

std::optional<std::int64_t> NodeIdOption(const Options& options) {
    if (!options.nodeId) {
        return std::nullopt;
    }
    return ParseNodeId(*options.nodeId);
}

int StatusOf(const dcf::DcfCheck& check) {
    // A file with no encoder objects reports kNoEncoder even when it is otherwise clean.
    return check.NoEncoder() ? kNoEncoder : check.Clean() ? kDone : kRefused;
}

int Check(const Options& options, const dcf::DcfCheck& check, Output& out) {
    const std::string_view file = options.words[1];
    if (options.json) {
        AppendDcfJson(
            out.Buffer(), [&](JsonWriter& json) { json.Key("file").String(file); }, check);
    } else {
        SayEach(out, file, check.notes, check);
        AppendDcfReport(out.Buffer(), file, "the file", check);
    }
    // The report is built in the buffer and only committed whole.
    out.Commit();
    return StatusOf(check);
}

int Sign(const Options& options, const DcfText& file, const dcf::DcfCheck& check, Output& out) {
    const std::string name(options.words[1]);
    SayEach(out, name, check.notes, check);
    // Only findings block signing; notes are printed but do not.
    if (!check.findings.empty()) {
        SayEach(out, name, check.findings, check);
        out.Say(name + " not signed: " +
                (check.NoEncoder() ? "it holds none of the encoder's objects"
                                   : "the configuration has findings"));
        return StatusOf(check);
    }
    const std::string signedText = dcf::SignDcf(file.text, check);
    // A file that already holds every signature keeps its inode, its time and its links.
    if (options.output || signedText != file.text) {
        const std::string target(options.output.value_or(options.words[1]));
        const FileReplaced replaced =
            ReplaceFileContents(target, EncodeDcf(signedText, file.encoding));
        if (!replaced) {
            out.Say("cannot write " + target + ": " + replaced.reason +
                    (replaced.leftAsItWas ? "; it is left as it was" : ""));
            // A write failure exits with kBadUsage, and nothing about the signatures is listed.
            return kBadUsage;
        }
    }
    for (const dcf::SignatureCheck& signature : check.signatures) {
        out.Buffer() += SignatureName(signature) + ": ";
        // An absent signature has no object to hold it, so it is only named.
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

std::int64_t ParseNodeId(std::string_view text) {
    // No node ID is passed, so text that uses $NODEID does not come out Read and is refused like
    // any other bad text.
    const dcf::DcfNumber number = dcf::ParseDcfNumber(text, std::nullopt);
    if (number.status != dcf::DcfNumber::Status::Read || number.value < dcf::kLowestNodeId ||
        number.value > dcf::kHighestNodeId) {
        throw UsageError("--node-id takes a node ID from 1 to 127, not " + QuotedWord(text));
    }
    return number.value;
}

std::optional<DcfText> ReadDcfFile(const std::string& file, Output& out) {
    FileRead read = ReadWholeFile(file, kDcfFileLimit);
    // Any outcome other than Read is reported with its reason.
    if (read.outcome != FileRead::Outcome::Read) {
        out.Say("cannot read " + file + ": " + read.reason);
        return std::nullopt;
    }
    // DecodeDcf fails only for a file with a UTF-16 mark whose units are not valid UTF-16.
    std::optional<DcfText> text = DecodeDcf(std::move(read.bytes));
    if (!text) {
        out.Say("cannot read " + file +
                ": it starts with a UTF-16 byte-order mark but is not valid UTF-16");
    }
    return text;
}

int RunDcfCommand(const Options& options, Output& out) {
    // Parsed before the file is read, so a bad --node-id throws before any file access.
    const std::optional<std::int64_t> nodeId = NodeIdOption(options);
    const std::optional<DcfText> text = ReadDcfFile(std::string(options.words[1]), out);
    if (!text) {
        return kBadUsage;
    }
    const dcf::DcfCheck check = dcf::CheckDcf(text->text, nodeId);
    // Any command word other than "sign" is treated as check.
    return options.words[0] == "sign" ? Sign(options, *text, check, out)
                                      : Check(options, check, out);
}

} // namespace tessarel::cli
