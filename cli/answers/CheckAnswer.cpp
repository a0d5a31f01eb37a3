/*
 * Turns the results of a configuration check into a plain report and into JSON. Each finding gets
 * a one-line message from FindingMessage: a few kinds are worded there whole, and the rest join a
 * Subject (object address and parameter, or a bracketed section key) to WhatIsWrong, which picks
 * its wording by problem kind with the help of Found, OtherPlace and the Unclear helpers.
 * AppendCheckReport writes one line per signature, then counts and lists the findings, each with
 * its file and line. AppendCheckJson writes one object holding the node ID, the signatures, the
 * findings and the notes through JsonWriter, and it reuses FindingMessage for each entry's
 * "message".
 */
#include "cli/answers/CheckAnswer.h"

#include "cli/answers/CalculationAnswer.h"
#include "cli/answers/JsonWriter.h"
#include "cli/messages/ShownText.h"
#include "cli/request/CalculationRequest.h"
#include "dcf/DcfNumber.h"
#include "encoding/AsciiText.h"
#include "signature/SignatureText.h"

#include <algorithm>

namespace tessarel::cli {
namespace {

using check::ConfigurationCheck;
using check::Finding;
using check::SignatureCheck;
using Problem = Finding::Problem;

// The sub-index is written in decimal and is left out when the address has none, so a whole object
// reads as its index alone.
std::string AddressText(const check::ObjectAddress& address) {
    std::string text = HexText(address.index, 4);
    if (address.subIndex) {
        text += " sub " + std::to_string(*address.subIndex);
    }
    return text;
}

// What the finding is about: the object and its parameter, or a key of a section that
// is no object's (the node ID).
std::string Subject(const Finding& finding) {
    // An index of 0 means the finding is about no object. When a section is named, the subject is
    // that section in brackets, followed by the parameter if there is one. An index-0 finding with
    // no section falls through to the address text.
    if (finding.address.index == 0 && !finding.section.empty()) {
        return "[" + finding.section + "]" +
               (finding.parameter.empty() ? "" : " " + finding.parameter);
    }
    std::string subject = AddressText(finding.address);
    if (!finding.parameter.empty()) {
        subject += " (" + finding.parameter + ")";
    }
    return subject;
}

// The text as found and, where its reading is not plain to see, what it reads as.
std::string Found(const Finding& finding, const ConfigurationCheck& check) {
    std::string found = ShownText(finding.text);
    const check::ValueNumber& number = finding.number;
    // Only a number that was read gets a reading in parentheses; empty or unreadable texts are
    // shown as they are.
    if (number.status != check::ValueNumber::Status::Read) {
        return found;
    }
    // The node-ID reading is given only when the check knows the node ID, and it then takes the
    // place of the octal note. With $NODEID but no node ID, an octal value still gets its octal
    // note.
    if (number.usesNodeId && check.nodeId) {
        found += " (" + HexText(static_cast<std::uint64_t>(number.value), 0) + " with node ID " +
                 std::to_string(*check.nodeId) + ")";
    } else if (number.octal) {
        found += " (octal for " + std::to_string(number.value) + ")";
    }
    return found;
}

// " on line 70", where the line is known.
std::string OnLine(std::optional<std::size_t> line) {
    return line ? " on line " + std::to_string(*line) : "";
}

// The other end of a collision: "0x1301 sub 5 (COB-ID 1) on line 70".
std::string OtherPlace(const Finding& finding) {
    // A throwaway Finding lets Subject's wording serve for the other place. A missing other
    // address becomes index 0 with no section, so Subject falls through to the address text.
    check::Finding other{};
    other.address = finding.other.value_or(check::ObjectAddress{});
    // Only these two kinds carry the other side's parameter name in otherName. CobIdCollision uses
    // otherName for something WhatIsWrong words on its own, so it is left out here.
    other.parameter =
        finding.problem == Problem::SrdoCollision || finding.problem == Problem::CobIdUnclear
            ? finding.otherName
            : "";
    return Subject(other) + OnLine(finding.otherLine);
}

// How another reader may take the COB-ID otherwise, and what cannot be ruled out then.
std::string UnclearCobId(const Finding& finding) {
    using Way = Finding::Otherwise::Way;
    // Must be called only for findings that carry otherwise; it is dereferenced without a check.
    const Finding::Otherwise& otherwise = *finding.otherwise;
    std::string how;
    switch (otherwise.way) {
    case Way::StandsTwice:
        how = "[" + finding.section + "] stands in the file a second time, as [" + otherwise.text +
              "]" + OnLine(otherwise.line) + ", and readers differ on which one counts";
        break;
    case Way::NotANumber:
        how = ShownText(finding.text) + " is not a number here, but other readers may read one "
                                        "from it";
        break;
    // Example: a text read here as octal for 8 would read as 10 to a decimal reader, and the
    // message gives both. With no decimal value it says "another number".
    case Way::AsDecimal:
        how = ShownText(finding.text) + " is octal for " + std::to_string(finding.number.value) +
              " here, but read as decimal it is " +
              (otherwise.value ? std::to_string(*otherwise.value) + " (" +
                                     HexText(static_cast<std::uint64_t>(*otherwise.value)) + ")"
                               : std::string("another number"));
        break;
    case Way::DefaultValue:
        how = finding.key + " is empty, and readers that take DefaultValue in its place read " +
              ShownText(otherwise.text) + OnLine(otherwise.line);
        break;
    case Way::AnyNodeId:
        how = ShownText(finding.text) + " holds $NODEID, and the file names no node ID for it";
        break;
    }
    // Without another address the partner is unknown, so the message speaks of any SRDO in use.
    return how + "; a collision with " +
           (finding.other ? OtherPlace(finding) : std::string("an SRDO in use")) +
           " cannot be ruled out";
}

// A key of [xxxxValue] as the format reads it and as a reader of decimal digits does.
std::string UnclearSubIndex(const Finding& finding) {
    // number holds the octal reading and otherwise->value the decimal one. A missing decimal value
    // is shown as 0, and otherwise must be present.
    const std::string asOctal = finding.number.status == check::ValueNumber::Status::Read
                                    ? "sub-index " + std::to_string(finding.number.value)
                                    : "no number";
    return "key " + ShownText(finding.key) + " of [" + finding.section + "] is " + asOctal +
           " as octal and sub-index " + std::to_string(finding.otherwise->value.value_or(0)) +
           " as decimal; readers differ on which one it is";
}

// A line other readers take otherwise: what it is and how many such lines the file holds.
std::string UnclearLine(const Finding& finding) {
    std::string what;
    switch (finding.problem) {
    case Problem::NoKeyLine:
        what = "a line that is neither a key (NAME=VALUE), a section, a comment nor blank: other "
               "readers may take it for a key";
        break;
    case Problem::LoneCarriageReturn:
        what = "a CR that ends no line: other readers may end the line there and take what "
               "follows for a line of its own; lines end with LF or CR LF";
        break;
    // The default case serves NameReadOtherwise, the third kind FindingMessage sends here.
    default:
        what = "a name with a ':' or a control character in it: other readers may end or trim "
               "the name there and read another one";
        break;
    }
    // Alike lines are reported once; a count is added only when linesAlike is above 1.
    return finding.linesAlike > 1
               ? what + " (" + std::to_string(finding.linesAlike) + " such lines in all)"
               : what;
}

// Shared by the two ConfigurationValid problems; ConfigurationNotValid adds the finding's own why
// after it.
constexpr char kConfigurationValidReason[] =
    ": the device starts its SRDOs only once 0xA5 is written there, after the signatures";

std::string WhatIsWrong(const Finding& finding, const ConfigurationCheck& check) {
    // Built up front on every call, although only some cases use them.
    const std::string accepted = "; accepted: " + finding.accepted;
    const std::string commissioning = "[" + check.commissioning + "] NodeID";
    switch (finding.problem) {
    case Problem::NoSection:
        return "missing (no section [" + finding.section + "])" + accepted;
    case Problem::NoValue:
        return "missing ([" + finding.section + "] has no ParameterValue or DefaultValue)" +
               accepted;
    case Problem::NotANumber:
        // An empty key is named, since there is no text to show; any other unreadable text is
        // quoted through Found.
        return (finding.number.status == check::ValueNumber::Status::Empty
                    ? finding.key + " is empty"
                    : Found(finding, check) + " is not a number") +
               accepted;
    case Problem::OutOfRange:
        return Found(finding, check) + " is out of range" + accepted;
    // Names both sources of a node ID: the commissioning section's NodeID key in the file, and the
    // command-line option.
    case Problem::NeedsNodeId:
        return Found(finding, check) + " cannot be read without a node ID (" + commissioning +
               " or --node-id)" + accepted;
    // These end with the accepted values directly, so they skip the "; accepted:" tail.
    case Problem::Refused:
    case Problem::BadNodeId:
        return Found(finding, check) + " is not accepted: " + finding.accepted;
    case Problem::ObjectMissing:
        return "the object is missing, so its signature cannot be computed";
    case Problem::NotGiven:
        return "the device did not give it: " + finding.text + accepted;
    case Problem::WrongSize:
        return "the device gave " + finding.text + " for a value of " + finding.accepted;
    // An empty text on either side reads "no value"; comparedFile names where the compared value
    // came from.
    case Problem::DiffersFromFile:
    case Problem::IdentityDiffers:
        return "the device holds " + (finding.text.empty() ? "no value" : finding.text) + ", " +
               finding.comparedFile + " " +
               (finding.comparedText.empty() ? "no value" : finding.comparedText);
    case Problem::Repeated:
        return "more than one section; only [" + finding.section +
               "] would be read, the others ignored";
    case Problem::RepeatedKey:
        return finding.key + " stands in [" + finding.section + "] a second time (first" +
               OnLine(finding.otherLine) + "); readers differ on which one counts";
    case Problem::TwoPlaces:
        return Found(finding, check) + " under " + finding.key + " in [" + finding.section +
               "], and a value in [" + finding.otherName + "]" + OnLine(finding.otherLine) +
               " too; readers differ on which one counts";
    case Problem::CobIdPair:
        return Found(finding, check) + " is not " + finding.otherName + " + 1 (" +
               finding.accepted + ")";
    case Problem::SrdoCollision:
        return Found(finding, check) + " is also " + OtherPlace(finding) +
               "; SRDO 1 and SRDO 2 must not share a COB-ID";
    case Problem::CobIdCollision:
        return Found(finding, check) + " is also the " + finding.otherName + " COB-ID in " +
               OtherPlace(finding) + "; an SRDO's COB-ID must be its own";
    case Problem::TransmissionType:
        return Found(finding, check) + " is not accepted: " + finding.accepted;
    case Problem::CobIdUnclear:
        return UnclearCobId(finding);
    case Problem::SubIndexUnclear:
        return UnclearSubIndex(finding);
    // FindingMessage words these kinds itself and never calls here for them. If it did, the result
    // would be an empty string.
    case Problem::NotTheEncoders:
    case Problem::NoEncoderObject:
    case Problem::NoKeyLine:
    case Problem::LoneCarriageReturn:
    case Problem::NameReadOtherwise:
    case Problem::NodeIdOverridden:
    case Problem::OtherNode:
        break; // said whole by FindingMessage
    case Problem::Octal:
        return ShownText(finding.text) + " is octal for " + std::to_string(finding.number.value);
    case Problem::ConfigurationNotValid:
        return Found(finding, check) + " is not " + finding.accepted + kConfigurationValidReason +
               "; " + finding.why;
    case Problem::ConfigurationValidAbsent:
        return std::string("missing") + kConfigurationValidReason;
    }
    // Reached by the kinds worded in FindingMessage and by any value outside the listed cases.
    return {};
}

// Why an object is not the encoder's; a declaration is quoted as every text is.
std::string NotTheEncodersReason(const Finding& finding) {
    // Without a key the reason stands alone. With a key, the declaration that shows the object is
    // not the encoder's is quoted first.
    if (finding.key.empty()) {
        return finding.why;
    }
    // The text is parsed without a node ID. A value that reads as a number, or any AccessType
    // value, is followed by "; ", and any other text by ", ".
    const bool number =
        dcf::ParseDcfNumber(finding.text, std::nullopt).status == check::ValueNumber::Status::Read;
    return "[" + finding.section + "] is declared " + finding.key + "=" + ShownText(finding.text) +
           (number || finding.key == "AccessType" ? "; " : ", ") + finding.why;
}

// Gives the kebab-case names that JSON readers match on, so renaming one changes the output
// format. A value not listed gives an empty name.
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
    case Problem::NotGiven:
        return "not-given";
    case Problem::WrongSize:
        return "wrong-size";
    case Problem::DiffersFromFile:
        return "differs-from-file";
    case Problem::IdentityDiffers:
        return "identity-differs";
    case Problem::OtherNode:
        return "other-node";
    case Problem::RepeatedKey:
        return "repeated-key";
    case Problem::TwoPlaces:
        return "two-places";
    case Problem::CobIdPair:
        return "cob-id-pair";
    case Problem::SrdoCollision:
        return "srdo-cob-id-collision";
    case Problem::CobIdCollision:
        return "cob-id-collision";
    case Problem::TransmissionType:
        return "transmission-type";
    case Problem::CobIdUnclear:
        return "cob-id-unclear";
    case Problem::SubIndexUnclear:
        return "sub-index-unclear";
    case Problem::NoKeyLine:
        return "no-key-line";
    case Problem::LoneCarriageReturn:
        return "lone-carriage-return";
    case Problem::NameReadOtherwise:
        return "name-read-otherwise";
    case Problem::Octal:
        return "octal";
    case Problem::NodeIdOverridden:
        return "node-id-overridden";
    case Problem::ConfigurationNotValid:
        return "configuration-not-valid";
    case Problem::ConfigurationValidAbsent:
        return "configuration-valid-absent";
    }
    return {};
}

// A mapping of 0 means the block has no mapping object, so only the configuration object is named.
std::string AbsentObjects(const check::EncoderBlock& block) {
    std::string objects = HexText(block.configuration, 4);
    if (block.mapping != 0) {
        objects += " or " + HexText(block.mapping, 4);
    }
    return objects;
}

// A stored value is shown in the same hex form as the computed one. A stored text that is not a
// 16-bit number is quoted instead, and when neither is there the signature reads "not stored".
std::string StoredText(const check::StoredSignature& stored) {
    if (stored.value) {
        return "stored " + FormatSignature(*stored.value).hex;
    }
    if (stored.text) {
        return "stored " + ShownText(*stored.text) + " (not a 16-bit number)";
    }
    return "not stored";
}

// "stored" is null when no text was stored, and its "value" is null when the text did not read as
// a number. "computed" is null when no signature could be computed.
void WriteJsonSignature(JsonWriter& json, const SignatureCheck& signature) {
    json.BeginObject();
    json.Key("page").String(PageNames()[static_cast<std::size_t>(signature.block->page)]);
    json.Key("index").String(HexText(signature.block->signature.index, 4));
    // A signature object without a sub-index is written as 0, not null.
    json.Key("subIndex").Number(signature.block->signature.subIndex.value_or(0));
    json.Key("absent").Bool(signature.absent);
    json.Key("foreign").Bool(signature.foreign);
    json.Key("stored");
    if (signature.stored.text) {
        json.BeginObject().Key("text").String(*signature.stored.text).Key("value");
        if (signature.stored.value) {
            json.Number(*signature.stored.value);
        } else {
            json.Null();
        }
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("computed");
    if (signature.computed) {
        json.BeginObject();
        json.Key("hex").String(FormatSignature(*signature.computed).hex);
        json.Key("value").Number(*signature.computed);
        json.Key("overRefusedValues").Bool(signature.overRefusedValues);
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("match").Bool(signature.Matches());
    json.EndObject();
}

// Unlike in WriteJsonSignature, index 0 and a missing sub-index are written as null.
void WriteJsonFinding(JsonWriter& json, const Finding& finding, const ConfigurationCheck& check) {
    json.BeginObject();
    json.Key("problem").String(ProblemName(finding.problem));
    json.Key("index");
    if (finding.address.index != 0) {
        json.String(HexText(finding.address.index, 4));
    } else {
        json.Null();
    }
    json.Key("subIndex");
    if (finding.address.subIndex) {
        json.Number(*finding.address.subIndex);
    } else {
        json.Null();
    }
    json.Key("parameter").String(finding.parameter);
    json.Key("section").String(finding.section);
    // The JSON shape predates the named fields: "text" carries the reason an object is
    // not the encoder's, "accepted" the node ID given on the command line.
    json.Key("text").String(
        finding.problem == Problem::NotTheEncoders ? NotTheEncodersReason(finding) : finding.text);
    json.Key("accepted")
        .String(finding.givenNodeId ? std::to_string(*finding.givenNodeId) : finding.accepted);
    json.Key("value");
    // A value that was not read is written as null, so a reader never takes 0 for a value that was
    // read.
    if (finding.number.status == check::ValueNumber::Status::Read) {
        json.Number(finding.number.value);
    } else {
        json.Null();
    }
    json.Key("line");
    if (finding.line) {
        json.Number(*finding.line);
    } else {
        json.Null();
    }
    json.Key("message").String(FindingMessage(finding, check));
    json.EndObject();
}

// Serves both findings and notes, under the same check, so their messages can use its node ID and
// commissioning section.
void WriteJsonFindings(JsonWriter& json, const std::vector<Finding>& findings,
                       const ConfigurationCheck& check) {
    json.BeginArray();
    for (const Finding& finding : findings) {
        WriteJsonFinding(json, finding, check);
    }
    json.EndArray();
}

// The first of the block's objects that is another device's, as the findings name it.
const Finding* ForeignObject(const SignatureCheck& signature, const ConfigurationCheck& check) {
    // signature.block must be set; it is dereferenced without a check.
    const check::EncoderBlock& block = *signature.block;
    for (const Finding& finding : check.findings) {
        const std::uint16_t index = finding.address.index;
        // A finding counts when it names the block's configuration, mapping or signature object.
        // The first one in the findings' order is returned, so the report names only one foreign
        // object.
        if (finding.problem == Problem::NotTheEncoders &&
            (index == block.configuration || index == block.mapping ||
             index == block.signature.index)) {
            return &finding;
        }
    }
    return nullptr;
}

} // namespace

std::string FindingMessage(const Finding& finding, const ConfigurationCheck& check) {
    // These kinds carry their own subject or need none; every other kind reads "subject: what is
    // wrong".
    switch (finding.problem) {
    case Problem::NotTheEncoders:
        return HexText(finding.address.index, 4) + " is not the encoder's " +
               std::string(check::ObjectName(finding.address.index)) + ": " +
               NotTheEncodersReason(finding);
    case Problem::NoEncoderObject:
        return "holds none of the encoder's objects (" + EncoderObjectList() +
               "): nothing to check or sign";
    case Problem::NoKeyLine:
    case Problem::LoneCarriageReturn:
    case Problem::NameReadOtherwise:
        return UnclearLine(finding);
    case Problem::NodeIdOverridden:
        // When no node ID was given, it is shown as 0.
        return "--node-id " + std::to_string(finding.givenNodeId.value_or(0)) +
               " stands for $NODEID, not [" + finding.section +
               "] NodeID=" + ShownText(finding.text);
    case Problem::OtherNode:
        return finding.comparedFile + " configures another node: [" + finding.section +
               "] NodeID=" + ShownText(finding.text);
    default:
        return Subject(finding) + ": " + WhatIsWrong(finding, check);
    }
}

std::string FindingLine(std::string_view file, const Finding& finding,
                        const ConfigurationCheck& check) {
    // The layout is "file:line: note: message". The line part is left out when unknown, and "note:
    // " is added only for kinds that Finding::IsNote marks.
    std::string line(file);
    if (finding.line) {
        line.append(":").append(std::to_string(*finding.line));
    }
    line.append(": ");
    if (Finding::IsNote(finding.problem)) {
        line.append("note: ");
    }
    return line.append(FindingMessage(finding, check));
}

std::string EncoderObjectList() {
    // Collects the configuration object of each block, plus its mapping object where there is one,
    // and sorts them so the list reads in index order.
    std::vector<std::uint16_t> objects;
    for (const check::EncoderBlock& block : check::EncoderBlocks()) {
        objects.push_back(block.configuration);
        if (block.mapping != 0) {
            objects.push_back(block.mapping);
        }
    }
    std::sort(objects.begin(), objects.end());
    std::string list;
    for (const std::uint16_t object : objects) {
        list += (list.empty() ? "" : ", ") + HexText(object, 4);
    }
    return list;
}

std::string SignatureName(const SignatureCheck& signature) {
    // The page name, then the signature object's address in parentheses.
    return std::string(PageNames()[static_cast<std::size_t>(signature.block->page)]) + " (" +
           AddressText(signature.block->signature) + ")";
}

// Each signature gets exactly one line, whether absent, not read because it is another device's,
// or stored against computed with match or mismatch. holder names what lacks the objects on the
// absent line. check.notes are not listed here, only in the JSON.
void AppendCheckReport(std::string& out, std::string_view file, std::string_view holder,
                       const ConfigurationCheck& check) {
    for (const SignatureCheck& signature : check.signatures) {
        out += SignatureName(signature) + ": ";
        if (signature.absent) {
            out += "absent: " + std::string(holder) + " holds no " +
                   AbsentObjects(*signature.block) + "\n";
            continue;
        }
        // A foreign signature with no NotTheEncoders finding on its objects is not cut short; it
        // falls through to the stored and computed line.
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
    // "no findings" when the count is 0, "1 finding:" in the singular, and the plural otherwise.
    out += count == 0 ? "no findings\n"
                      : std::to_string(count) + (count == 1 ? " finding:\n" : " findings:\n");
    for (const Finding& finding : check.findings) {
        out += FindingLine(file, finding, check) + "\n";
    }
}

// head writes the caller's leading keys inside the open object before "nodeId". It must write
// complete key and value pairs only and leave the object open for the keys that follow.
void AppendCheckJson(std::string& out, const std::function<void(JsonWriter&)>& head,
                     const ConfigurationCheck& check) {
    JsonWriter json(out);
    json.BeginObject();
    head(json);
    json.Key("nodeId");
    if (check.nodeId) {
        json.Number(*check.nodeId);
    } else {
        json.Null();
    }
    // "clean" comes from check.Clean(), so it follows that rule rather than the count of findings
    // written here.
    json.Key("clean").Bool(check.Clean());
    json.Key("signatures").BeginArray();
    for (const SignatureCheck& signature : check.signatures) {
        WriteJsonSignature(json, signature);
    }
    json.EndArray();
    json.Key("findings");
    WriteJsonFindings(json, check.findings, check);
    json.Key("notes");
    WriteJsonFindings(json, check.notes, check);
    json.EndObject();
    // The newline ends the JSON text, so answers appended one after another to out stay apart.
    out.push_back('\n');
}

} // namespace tessarel::cli
