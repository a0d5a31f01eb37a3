#include "cli/DcfCommand.h"

#include "cli/CalculationRequest.h"
#include "cli/DcfReport.h"
#include "dcf/DcfSign.h"
#include "ini/FileRead.h"
#include "ini/FileReplace.h"
#include "signature/SignatureText.h"

namespace tessarel::cli {
namespace {

void Say(std::FILE* err, const std::string& message) {
    std::fputs(("tessarel-signature: " + message + "\n").c_str(), err);
}

std::optional<std::int64_t> NodeIdOption(const Options& options) {
    if (!options.nodeId) {
        return std::nullopt;
    }
    const dcf::DcfNumber number = dcf::ParseDcfNumber(*options.nodeId, std::nullopt);
    if (number.status != dcf::DcfNumber::Status::Read || number.value < dcf::kLowestNodeId ||
        number.value > dcf::kHighestNodeId) {
        throw UsageError("--node-id takes a node ID from 1 to 127, not '" +
                         std::string(*options.nodeId) + "'");
    }
    return number.value;
}

int Check(const Options& options, const dcf::DcfCheck& check, Output& out) {
    if (options.json) {
        AppendDcfJson(out.Buffer(), options.words[1], check);
    } else {
        AppendDcfReport(out.Buffer(), check);
    }
    out.Commit();
    return check.Clean() ? kDone : kRefused;
}

int Sign(const Options& options, std::string_view text, const dcf::DcfCheck& check, Output& out,
         std::FILE* err) {
    const std::string file(options.words[1]);
    if (!check.findings.empty()) {
        for (const dcf::Finding& finding : check.findings) {
            Say(err, FindingMessage(finding, check));
        }
        Say(err, file + " not signed: the configuration has findings");
        return kRefused;
    }
    const std::string target(options.output.value_or(options.words[1]));
    if (!ReplaceFileContents(target, dcf::SignDcf(text, check))) {
        Say(err, "cannot write " + target + "; it is left as it was");
        return kBadUsage;
    }
    for (const dcf::SignatureCheck& signature : check.signatures) {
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

int RunDcfCommand(const Options& options, Output& out, std::FILE* err) {
    const std::optional<std::int64_t> nodeId = NodeIdOption(options);
    const std::string file(options.words[1]);
    const FileRead read = ReadWholeFile(file);
    if (read.outcome != FileRead::Outcome::Read) {
        Say(err, "cannot read " + file +
                     (read.outcome == FileRead::Outcome::Missing ? ": no such file"
                                                                 : ": not a readable file"));
        return kBadUsage;
    }
    const dcf::DcfCheck check = dcf::CheckDcf(read.bytes, nodeId);
    return options.words[0] == "sign" ? Sign(options, read.bytes, check, out, err)
                                      : Check(options, check, out);
}

} // namespace tessarel::cli
