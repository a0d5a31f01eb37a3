/*
 * Turns the results of checking a configuration file into readable lines and into JSON. Three
 * problems have messages of their own in FindingMessage; every other problem is shown as its
 * subject followed by what WhatIsWrong says. FindingLine puts FILE:LINE: in front of each message,
 * compiler style, and marks octal and node-ID-override findings as notes. AppendDcfReport writes
 * one line per signature, then the findings count and a line for each finding. AppendDcfJson
 * writes the same check as a single object: the signatures, the findings and the notes, with every
 * string passed through AppendJsonString.
 */
#include "cli/DcfReport.h"

#include "cli/CalculationRequest.h"
#include "cli/JsonText.h"
#include "cli/Report.h"
#include "ini/AsciiText.h"
#include "signature/SignatureText.h"

namespace tessarel::cli {
namespace {

using dcf::DcfCheck;
using dcf::Finding;
using dcf::SignatureCheck;
using Problem = Finding::Problem;

std::string AddressText(const dcf::ObjectAddress& address) {
    std::string text = HexText(address.index, 4);
    // The sub-index is shown only when the address has one.
    if (address.subIndex) {
        text += " sub " + std::to_string(*address.subIndex);
    }
    return text;
}

// What the finding is about: the object and its parameter, or the node ID.
std::string Subject(const Finding& finding) {
    // A bad node ID is about a section's parameter, not an object, so there is no address to show.
    if (finding.problem == Problem::BadNodeId) {
        return "[" + finding.section + "] " + finding.parameter;
    }
    std::string subject = AddressText(finding.address);
    if (!finding.parameter.empty()) {
        subject += " (" + finding.parameter + ")";
    }
    return subject;
}

// The text as found and, where its reading is not plain to see, what it reads as.
std::string Found(const Finding& finding, const DcfCheck& check) {
    std::string found = ShownText(finding.text);
    const dcf::DcfNumber& number = finding.number;
    // Only a text that was read has a reading worth adding.
    if (number.status != dcf::DcfNumber::Status::Read) {
        return found;
    }
    // When the text uses $NODEID and a node ID is known, the result is shown in hex, and this
    // takes precedence over the octal note.
    if (number.usesNodeId && check.nodeId) {
        found += " (" + HexText(static_cast<std::uint64_t>(number.value), 0) + " with node ID " +
                 std::to_string(*check.nodeId) + ")";
    } else if (number.octal) {
        found += " (octal for " + std::to_string(number.value) + ")";
    }
    return found;
}

std::string WhatIsWrong(const Finding& finding, const DcfCheck& check) {
    const std::string accepted = "; accepted: " + finding.accepted;
    // Built once here for the NeedsNodeId case, which names both places a node ID can come from.
    const std::string commissioning = "[" + check.commissioning + "] NodeID";
    switch (finding.problem) {
    case Problem::NoSection:
        return "missing (no section [" + finding.section + "])" + accepted;
    case Problem::NoValue:
        return "missing ([" + finding.section + "] has no ParameterValue or DefaultValue)" +
               accepted;
    case Problem::NotANumber:
        // An empty value names its key, since an empty text would show nothing.
        return (finding.number.status == dcf::DcfNumber::Status::Empty
                    ? finding.key + " is empty"
                    : Found(finding, check) + " is not a number") +
               accepted;
    case Problem::OutOfRange:
        return Found(finding, check) + " is out of range" + accepted;
    case Problem::NeedsNodeId:
        return Found(finding, check) + " cannot be read without a node ID (" + commissioning +
               " or --node-id)" + accepted;
    case Problem::Refused:
    // For these two, the accepted text follows a colon as the reason rather than as an add-on.
    case Problem::BadNodeId:
        return Found(finding, check) + " is not accepted: " + finding.accepted;
    case Problem::ObjectMissing:
        return "the object is missing, so its signature cannot be computed";
    case Problem::Repeated:
        return "more than one section; only [" + finding.section +
               "] would be read, the others ignored";
    case Problem::NotTheEncoders:
    case Problem::NoEncoderObject:
    case Problem::NodeIdOverridden:
        // FindingMessage handles these before it ever calls this function, so they get an empty
        // result here.
        break; // said whole by FindingMessage
    case Problem::Octal:
        return ShownText(finding.text) + " is octal for " + std::to_string(finding.number.value);
    }
    return {};
}

// The fixed names written as "problem" in the JSON, one for each Problem value.
std::string_view ProblemName(Problem problem) {
    switch (problem) {
    case Problem::NoSection:
        return "no-section";
    case Problem::NoValue:
        return "no-value";
    case Problem::NotANumber:
        return "not-a-number";
    case Problem::OutOfRange:
        return "out-of-range";
    case Problem::NeedsNodeId:
        return "needs-node-id";
    case Problem::Refused:
        return "refused";
    case Problem::ObjectMissing:
        return "object-missing";
    case Problem::Repeated:
        return "repeated";
    case Problem::BadNodeId:
        return "bad-node-id";
    case Problem::NotTheEncoders:
        return "not-the-encoders";
    case Problem::NoEncoderObject:
        return "no-encoder-object";
    case Problem::Octal:
        return "octal";
    case Problem::NodeIdOverridden:
        return "node-id-overridden";
    }
    return {};
}

std::string AbsentObjects(const dcf::EncoderBlock& block) {
    std::string objects = HexText(block.configuration, 4);
    // A mapping of 0 means the block has no mapping object, so only the configuration object is
    // listed.
    if (block.mapping != 0) {
        objects += " or " + HexText(block.mapping, 4);
    }
    return objects;
}

std::string StoredText(const dcf::StoredSignature& stored) {
    // There are three cases: a stored 16-bit value, stored text that does not read as one, or
    // nothing stored.
    if (stored.value) {
        return "stored " + FormatSignature(*stored.value).hex;
    }
    if (stored.text) {
        return "stored " + ShownText(*stored.text) + " (not a 16-bit number)";
    }
    return "not stored";
}

void AppendJsonSignature(std::string& out, const SignatureCheck& signature) {
    out += "{\"page\":";
    AppendJsonString(out, PageNames()[static_cast<std::size_t>(signature.block->page)]);
    out += ",\"index\":\"" + HexText(signature.block->signature.index, 4) +
           "\",\"subIndex\":" + std::to_string(signature.block->signature.subIndex.value_or(0));
    out += signature.absent ? ",\"absent\":true" : ",\"absent\":false";
    out += signature.foreign ? ",\"foreign\":true" : ",\"foreign\":false";
    out += ",\"stored\":";
    // stored is null when there is no text; when there is text that does not read as a value,
    // value is null.
    if (signature.stored.text) {
        out += "{\"text\":";
        AppendJsonString(out, *signature.stored.text);
        out += ",\"value\":" +
               (signature.stored.value ? std::to_string(*signature.stored.value) : "null") + "}";
    } else {
        out += "null";
    }
    out += ",\"computed\":";
    if (signature.computed) {
        out += "{\"hex\":\"" + FormatSignature(*signature.computed).hex +
               "\",\"value\":" + std::to_string(*signature.computed) +
               (signature.overRefusedValues ? ",\"overRefusedValues\":true}"
                                            : ",\"overRefusedValues\":false}");
    } else {
        out += "null";
    }
    out += signature.Matches() ? ",\"match\":true}" : ",\"match\":false}";
}

void AppendJsonFinding(std::string& out, const Finding& finding, const DcfCheck& check) {
    out += "{\"problem\":\"" + std::string(ProblemName(finding.problem)) + "\",\"index\":";
    // An index of 0 is written as null rather than as hex.
    if (finding.address.index != 0) {
        AppendJsonString(out, HexText(finding.address.index, 4));
    } else {
        out += "null";
    }
    out += ",\"subIndex\":" +
           (finding.address.subIndex ? std::to_string(*finding.address.subIndex) : "null");
    const std::pair<std::string_view, const std::string&> texts[] = {
        {"parameter", finding.parameter},
        {"section", finding.section},
        {"text", finding.text},
        {"accepted", finding.accepted},
    };
    for (const auto& [name, text] : texts) {
        out += ",\"" + std::string(name) + "\":";
        AppendJsonString(out, text);
    }
    out += ",\"value\":";
    // value is given only for a number that was read.
    out += finding.number.status == dcf::DcfNumber::Status::Read
               ? std::to_string(finding.number.value)
               : "null";
    // line is null when the finding has no line in the file.
    out += ",\"line\":" + (finding.line ? std::to_string(*finding.line) : "null");
    out += ",\"message\":";
    AppendJsonString(out, FindingMessage(finding, check));
    out += '}';
}

void AppendJsonFindings(std::string& out, const std::vector<Finding>& findings,
                        const DcfCheck& check) {
    out += '[';
    for (std::size_t i = 0; i < findings.size(); ++i) {
        out += i == 0 ? "" : ",";
        AppendJsonFinding(out, findings[i], check);
    }
    out += ']';
}

// The first of the block's objects that is another device's, as the findings name it.
const Finding* ForeignObject(const SignatureCheck& signature, const DcfCheck& check) {
    const dcf::EncoderBlock& block = *signature.block;
    for (const Finding& finding : check.findings) {
        const std::uint16_t index = finding.address.index;
        if (finding.problem == Problem::NotTheEncoders &&
            (index == block.configuration || index == block.mapping ||
             index == block.signature.index)) {
            return &finding;
        }
    }
    return nullptr;
}

} // namespace

std::string FindingMessage(const Finding& finding, const DcfCheck& check) {
    switch (finding.problem) {
    case Problem::NotTheEncoders:
        return HexText(finding.address.index, 4) + " is not the encoder's " +
               std::string(dcf::ObjectName(finding.address.index)) + ": " + finding.text;
    case Problem::NoEncoderObject:
        return "holds none of the encoder's objects (0x1301, 0x1302, 0x1381, 0x1382, 0x6100, "
               "0x6101): nothing to check or sign";
    case Problem::NodeIdOverridden:
        return "--node-id " + finding.accepted + " stands for $NODEID, not [" + finding.section +
               "] NodeID=" + ShownText(finding.text);
    default:
        // Subject and WhatIsWrong are joined with a colon, for example an address, then its
        // parameter, then what is wrong.
        return Subject(finding) + ": " + WhatIsWrong(finding, check);
    }
}

std::string FindingLine(std::string_view file, const Finding& finding, const DcfCheck& check) {
    std::string line(file);
    if (finding.line) {
        line.append(":").append(std::to_string(*finding.line));
    }
    line.append(": ");
    // These two problems are prefixed "note: " and are not counted among the other findings.
    if (finding.problem == Problem::Octal || finding.problem == Problem::NodeIdOverridden) {
        line.append("note: ");
    }
    return line.append(FindingMessage(finding, check));
}

std::string SignatureName(const SignatureCheck& signature) {
    return std::string(PageNames()[static_cast<std::size_t>(signature.block->page)]) + " (" +
           AddressText(signature.block->signature) + ")";
}

void AppendDcfReport(std::string& out, std::string_view file, const DcfCheck& check) {
    for (const SignatureCheck& signature : check.signatures) {
        out += SignatureName(signature) + ": ";
        // An absent signature lists the objects it looked for, and nothing about it is computed.
        if (signature.absent) {
            out += "absent: the file holds no " + AbsentObjects(*signature.block) + "\n";
            continue;
        }
        // A foreign signature with no matching finding falls through to the usual
        // stored-and-computed line.
        if (const Finding* foreign =
                signature.foreign ? ForeignObject(signature, check) : nullptr) {
            out += "not read: " + HexText(foreign->address.index, 4) + " is not the encoder's\n";
            continue;
        }
        out += StoredText(signature.stored) + ", ";
        if (signature.computed) {
            out += "computed " + FormatSignature(*signature.computed).hex;
            out += signature.overRefusedValues ? " (over refused values)" : "";
        } else {
            out += "not computed (see the findings)";
        }
        out += signature.Matches() ? ": match\n" : ": mismatch\n";
    }
    const std::size_t count = check.findings.size();
    // The count comes out as "no findings", "1 finding:", or N followed by "findings:".
    out += count == 0 ? "no findings\n"
                      : std::to_string(count) + (count == 1 ? " finding:\n" : " findings:\n");
    for (const Finding& finding : check.findings) {
        out += FindingLine(file, finding, check) + "\n";
    }
}

void AppendDcfJson(std::string& out, std::string_view file, const DcfCheck& check) {
    out += "{\"file\":";
    AppendJsonString(out, file);
    out += ",\"nodeId\":" + (check.nodeId ? std::to_string(*check.nodeId) : "null");
    // clean is whatever check.Clean() says, whatever the signatures show.
    out += check.Clean() ? ",\"clean\":true" : ",\"clean\":false";
    out += ",\"signatures\":[";
    for (std::size_t i = 0; i < check.signatures.size(); ++i) {
        out += i == 0 ? "" : ",";
        AppendJsonSignature(out, check.signatures[i]);
    }
    out += "],\"findings\":";
    AppendJsonFindings(out, check.findings, check);
    out += ",\"notes\":";
    AppendJsonFindings(out, check.notes, check);
    out += "}\n";
}

} // namespace tessarel::cli
