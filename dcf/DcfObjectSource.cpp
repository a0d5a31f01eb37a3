/*
 * Answers the check's questions about objects from a parsed device configuration file: the value
 * at an address, the other values readers of the file might take, whether an object is declared as
 * the encoder expects, where an object stands, and which indices CobIdObjectAt accepts. ReadValue
 * finds the key in the address's own section or, in the compact form, in [xxxxValue] or the object
 * section. It then turns the key's text into a number with the node ID given at construction. On
 * the way it appends findings about ambiguous spellings to the shared findings vector.
 * reportedLines_, keyed by problem and line, keeps each such finding to one entry however many
 * reads pass over it. Read also records whether a value used $NODEID, while ReadOtherService
 * attaches the alternative readings instead.
 */
#include "dcf/DcfObjectSource.h"

#include "dcf/DcfNumber.h"
#include "encoding/AsciiText.h"
#include "signature/SrdoRules.h"

#include <algorithm>

namespace tessarel::dcf {
namespace {

using Problem = check::Finding::Problem;
using Way = check::Finding::Otherwise::Way;

// The dictionary's data type of an unsigned value of that many bytes.
std::uint16_t UnsignedType(std::size_t bytes) {
    // Any byte count other than 1 or 2, zero included, gives 0x0007.
    return bytes == 1 ? 0x0005 : bytes == 2 ? 0x0006 : 0x0007;
}

// Case is ignored, so "RO" and "Const" count as read-only too; any other access text, "rw" among
// them, does not.
bool IsReadOnly(std::string_view access) {
    return EqualIgnoringAsciiCase(access, "ro") || EqualIgnoringAsciiCase(access, "const");
}

// Parsed without a node ID, so a $NODEID text ends as NeedsNodeId and never matches; nor does an
// empty, unreadable or out-of-range text.
bool ReadsAs(std::string_view text, std::initializer_list<std::int64_t> values) {
    const check::ValueNumber number = ParseDcfNumber(text, std::nullopt);
    return number.status == check::ValueNumber::Status::Read &&
           std::find(values.begin(), values.end(), number.value) != values.end();
}

} // namespace

// usedNodeId_ only ever turns on: once one read's number used $NODEID, UsedNodeId stays true for
// this object's life. Unlike ReadOtherService, no other readings are attached.
check::Reading DcfObjectSource::Read(const check::ObjectAddress& address,
                                     std::string_view parameter, std::string_view accepted) {
    check::Reading reading = ReadValue(address, parameter, accepted);
    usedNodeId_ = usedNodeId_ || reading.finding.number.usesNodeId;
    return reading;
}

// Same lookup as Read, but leaves usedNodeId_ alone and fills otherwise and otherValues through
// NoteOtherReadings.
check::Reading DcfObjectSource::ReadOtherService(const check::ObjectAddress& address,
                                                 std::string_view parameter,
                                                 std::string_view accepted) {
    check::Reading reading = ReadValue(address, parameter, accepted);
    NoteOtherReadings(address, reading);
    return reading;
}

check::Reading DcfObjectSource::ReadValue(const check::ObjectAddress& address,
                                          std::string_view parameter, std::string_view accepted) {
    check::Reading reading;
    check::Finding& finding = reading.finding;
    finding = {.problem = Problem::NoSection,
               .address = address,
               .parameter = std::string(parameter),
               .accepted = std::string(accepted)};
    const DcfKey* key = nullptr;
    const DcfSection* holder = nullptr; // the section the key stands in
    // Looked up even when the sub-index section exists, so that a value standing in both places
    // can be reported below.
    const std::optional<CompactObject> compact = sections_.Compact(address.index);
    // With no sub-index in the address this finds the object's own section.
    if (const DcfSection* section = sections_.At(address)) {
        finding.section = section->name;
        finding.line = section->line;
        holder = section;
        key = section->Key("ParameterValue");
        key = key ? key : section->Key("DefaultValue");
    } else if (compact && address.subIndex && *address.subIndex <= compact->highestSubIndex) {
        // Runs on every compact read; its own guard on the values section's line keeps it to one
        // report per section.
        ReportUnclearSubIndices(*compact);
        finding.section = compact->object->name;
        finding.line = compact->object->line;
        holder = compact->object;
        // count is never null here, since Compact needs CompactSubObj; for the other sub-indices a
        // missing [xxxxValue] or key gives null.
        key = *address.subIndex == 0 ? compact->count : compact->Value(*address.subIndex);
        if (key && *address.subIndex != 0) {
            finding.section = compact->values->name;
            holder = compact->values;
        } else if (!key) {
            // No key for the sub-index: the object's DefaultValue stands in, and the finding stays
            // on the object section.
            key = compact->object->Key("DefaultValue");
        }
    } else {
        // No section holds the address: the finding names the section it would usually have and
        // points at the object section, or the first section of the index, when either exists.
        finding.section = UsualSectionName(address);
        const DcfSection* object = sections_.At({address.index, std::nullopt});
        object = object ? object : sections_.FirstOfObject(address.index);
        finding.line = object ? std::optional(object->line) : std::nullopt;
        return reading;
    }
    if (!key) {
        finding.problem = Problem::NoValue;
        return reading;
    }
    // Only a sub-index section read while the compact form also declares that sub-index; sub-index
    // 0 is left out since the compact form keeps it in CompactSubObj.
    if (compact && sections_.At(address) && address.subIndex && *address.subIndex != 0) {
        ReportTwoPlaces(*compact, address, parameter, *key);
    }
    // holder is set on every path that reaches here; bySubIndex compares keys by the number their
    // name reads as, since [xxxxValue] can spell one sub-index several ways.
    ReportRepeatedKey(address, parameter, *holder, *key, compact && holder == compact->values);
    finding.key = std::string(key->name);
    // A key read from a section other than the address's own is shown with its section, such as
    // "[1600Value] 3", so it can be found.
    if (sections_.At(address) == nullptr) {
        finding.key = "[" + finding.section + "] " + finding.key;
    }
    finding.line = key->line;
    finding.text = key->value;
    // Uses the configured node ID, so "$NODEID+0x180" reads only when one was given; without one
    // it ends as NeedsNodeId.
    finding.number = ParseDcfNumber(key->value, nodeId_);
    switch (finding.number.status) {
    case check::ValueNumber::Status::Read:
        reading.read = true;
        break;
    // An empty text counts as no number here; NoteOtherReadings deals with an empty ParameterValue
    // on its own.
    case check::ValueNumber::Status::Empty:
    case check::ValueNumber::Status::Unreadable:
        finding.problem = Problem::NotANumber;
        break;
    case check::ValueNumber::Status::OutOfRange:
        finding.problem = Problem::OutOfRange;
        break;
    case check::ValueNumber::Status::NeedsNodeId:
        finding.problem = Problem::NeedsNodeId;
        break;
    }
    return reading;
}

// Where readers of the file may take the value otherwise: the section twice, a text that
// is no number here, octal (which a reader of decimal digits takes for another number),
// an empty ParameterValue beside a DefaultValue, $NODEID without a node ID.
void DcfObjectSource::NoteOtherReadings(const check::ObjectAddress& address,
                                        check::Reading& reading) const {
    // Only addresses with their own section; compact-form reads get no other readings.
    const DcfSection* section = sections_.At(address);
    if (!section) {
        return;
    }
    // A second section for the address takes precedence over every other reading; otherwise
    // carries that section's name as spelled in the text and its line.
    if (const DcfSections::Repeat* repeat = sections_.RepeatOf(address)) {
        reading.otherwise = {Way::StandsTwice,
                             std::string(sections_.Text().substr(repeat->section->nameBegin,
                                                                 repeat->section->nameSize)),
                             std::nullopt, repeat->section->line};
        return;
    }
    const check::Finding& finding = reading.finding;
    switch (finding.number.status) {
    case check::ValueNumber::Status::Read:
        // "0440" reads as 288, but a reader of decimal digits takes 440, which goes into
        // otherValues. When ReadAsDecimal gives nothing, the way is still noted but no value is
        // added.
        if (finding.number.octal) {
            const std::optional<std::int64_t> decimal = ReadAsDecimal(finding.text);
            reading.otherwise = {Way::AsDecimal, finding.text, decimal, std::nullopt};
            if (decimal) {
                reading.otherValues.push_back(*decimal);
            }
        }
        break;
    case check::ValueNumber::Status::Empty:
        // Only when the empty key is ParameterValue and a DefaultValue exists; the DefaultValue is
        // parsed with the node ID and added as a value only if it reads. finding.key holds the
        // bare name here, since the section exists.
        if (const DcfKey* fallback = section->Key("DefaultValue");
            fallback && EqualIgnoringAsciiCase(finding.key, "ParameterValue")) {
            const check::ValueNumber number = ParseDcfNumber(fallback->value, nodeId_);
            const bool read = number.status == check::ValueNumber::Status::Read;
            reading.otherwise = {Way::DefaultValue, std::string(fallback->value),
                                 read ? std::optional(number.value) : std::nullopt, fallback->line};
            if (read) {
                reading.otherValues.push_back(number.value);
            }
        }
        break;
    case check::ValueNumber::Status::Unreadable:
    case check::ValueNumber::Status::OutOfRange:
        // Only the text is offered; no alternative number can be given.
        reading.otherwise = {Way::NotANumber, finding.text, std::nullopt, std::nullopt};
        break;
    case check::ValueNumber::Status::NeedsNodeId: {
        reading.otherwise = {Way::AnyNodeId, finding.text, std::nullopt, std::nullopt};
        // Parsing with node 0 leaves just the other term: "$NODEID+0x180" gives 0x180, and each
        // node ID from kLowestNodeId to kHighestNodeId adds one candidate, 0x180 plus that ID. If
        // even this does not read, the loop adds nothing.
        const check::ValueNumber withoutNode = ParseDcfNumber(finding.text, 0);
        for (std::int64_t node = check::kLowestNodeId;
             withoutNode.status == check::ValueNumber::Status::Read &&
             node <= check::kHighestNodeId;
             ++node) {
            reading.otherValues.push_back(withoutNode.value + node);
        }
        break;
    }
    }
}

// Why the object at the index is declared otherwise than the encoder's: its object type,
// or a sub-index's data type or access.
std::optional<check::Finding>
DcfObjectSource::NotDeclaredAsTheEncoders(std::uint16_t index,
                                          const std::vector<check::Declared>& declared) {
    // Expects at least one section of the index; the finding starts on the object section, else on
    // the first section of the index.
    const DcfSection* object = sections_.At({index, std::nullopt});
    const DcfSection* first = object ? object : sections_.FirstOfObject(index);
    check::Finding finding{};
    finding.problem = Problem::NotTheEncoders;
    finding.address = {index, std::nullopt};
    finding.section = first->name;
    finding.line = first->line;
    // Fills in the reason and moves the line to the offending key's, then returns the finding as
    // the result.
    const auto because = [&](std::string why, const DcfKey* key) {
        finding.why = std::move(why);
        finding.line = key ? key->line : finding.line;
        return std::optional(finding);
    };
    // A declaration as found ("[1301sub5]", "DataType", its text) and what of it does
    // not fit; the message quotes the text as it quotes every other.
    const auto declaredAs = [&](const DcfSection& section, const DcfKey& key,
                                std::string theEncoders) {
        finding.section = section.name;
        finding.key = key.name;
        finding.text = key.value;
        // A declaration that is not a number is reported as such rather than as the wrong type:
        // DataType "abc" gives "which is not a number".
        const bool number =
            ParseDcfNumber(key.value, std::nullopt).status == check::ValueNumber::Status::Read;
        return because(number ? std::move(theEncoders) : "which is not a number", &key);
    };
    const DcfKey* type = object ? object->Key("ObjectType") : nullptr;
    // A missing ObjectType, or no object section at all, passes this test.
    if (type && !ReadsAs(type->value, {0x8, 0x9})) {
        return declaredAs(*object, *type, "the encoder's is an array (0x8) or a record (0x9)");
    }
    const std::optional<CompactObject> compact = sections_.Compact(index);
    // Checks run in the declared order and stop at the first mismatch, data type before access for
    // each sub-index.
    for (const check::Declared& sub : declared) {
        const DcfSection* section = sections_.At({index, sub.subIndex});
        // In the compact form the object section declares sub-indices 1 to highestSubIndex;
        // sub-index 0 is checked only if it has its own section.
        if (!section && compact && sub.subIndex != 0 && sub.subIndex <= compact->highestSubIndex) {
            section = compact->object; // it declares the sub-indices of the compact form
        }
        if (!section) {
            continue;
        }
        // A 2-byte entry expects 0x0006. DataType "6" matches, since numbers are compared and not
        // texts, while "0x0007" does not.
        const std::uint16_t expected = UnsignedType(sub.bytes);
        if (const DcfKey* dataType = section->Key("DataType");
            dataType && !ReadsAs(dataType->value, {expected})) {
            return declaredAs(*section, *dataType,
                              "the encoder's " + sub.name + " is " +
                                  std::string(check::UnsignedTypeName(sub.bytes)) + " (" +
                                  HexText(expected, 4) + ")");
        }
        // Read-only access ("ro" or "const", any case) conflicts with a writable entry; a missing
        // AccessType passes.
        if (const DcfKey* access = section->Key("AccessType");
            access && IsReadOnly(access->value)) {
            finding.section = section->name;
            finding.key = access->name;
            finding.text = access->value;
            return because("the encoder's " + sub.name + " is writable", access);
        }
    }
    return std::nullopt;
}

// Where the object's first section stands, or the name it would usually have.
void DcfObjectSource::Locate(check::Finding& finding) {
    // Same choice as ReadValue makes when no section holds the address: the object section, else
    // the first section of the index, else only the usual name and no line.
    const DcfSection* object = sections_.At({finding.address.index, std::nullopt});
    object = object ? object : sections_.FirstOfObject(finding.address.index);
    if (object) {
        finding.section = object->name;
        finding.line = object->line;
    } else {
        finding.section = UsualSectionName(finding.address);
    }
}

std::vector<std::uint16_t> DcfObjectSource::CobIdObjectsHeld() {
    // A set, so an index with several sections appears once and the result comes out in ascending
    // order; names that do not parse as an address are skipped.
    std::set<std::uint16_t> indices;
    for (const DcfSection& section : sections_.All()) {
        const std::optional<check::ObjectAddress> address = ParseSectionName(section.name);
        if (address && CobIdObjectAt(address->index)) {
            indices.insert(address->index);
        }
    }
    return {indices.begin(), indices.end()};
}

// The value stands in its sub-index section, which is what is read, and under its
// sub-index in [xxxxValue] too, which a reader of the compact form takes.
void DcfObjectSource::ReportTwoPlaces(const CompactObject& compact,
                                      const check::ObjectAddress& address,
                                      std::string_view parameter, const DcfKey& read) {
    const DcfKey* value = compact.Value(*address.subIndex);
    // Nothing if [xxxxValue] has no key for the sub-index; reportedLines_ keeps a value met by
    // several reads to one finding.
    if (!value || !reportedLines_.emplace(Problem::TwoPlaces, value->line).second) {
        return;
    }
    // The finding points at the [xxxxValue] key; otherName and otherLine point at the sub-index
    // section and the key actually read.
    findings_.push_back({.problem = Problem::TwoPlaces,
                         .address = address,
                         .parameter = std::string(parameter),
                         .section = std::string(compact.values->name),
                         .text = std::string(value->value),
                         .key = std::string(value->name),
                         .line = value->line,
                         .otherName = std::string(sections_.At(address)->name),
                         .otherLine = read.line});
}

// A second key of the name (in [xxxxValue], of the sub-index) after the one read: readers
// differ on which of the two counts.
void DcfObjectSource::ReportRepeatedKey(const check::ObjectAddress& address,
                                        std::string_view parameter, const DcfSection& section,
                                        const DcfKey& read, bool bySubIndex) {
    // Only used by sub-index, where the read key came from CompactObject::Value and so its name
    // reads as a number.
    const check::ValueNumber readNumber = ParseDcfNumber(read.name, std::nullopt);
    // By sub-index, "3" and "0x03" are the same key since both read as 3; by name only case is
    // ignored, so "DefaultValue" and "defaultvalue" match.
    const auto same = [&](const DcfKey& key) {
        if (!bySubIndex) {
            return EqualIgnoringAsciiCase(key.name, read.name);
        }
        const check::ValueNumber number = ParseDcfNumber(key.name, std::nullopt);
        return number.status == check::ValueNumber::Status::Read &&
               number.value == readNumber.value;
    };
    std::optional<DcfKey> again;
    // The read key is the first that matches, so a match can only stand below it; the first such
    // match is the one reported.
    for (const DcfKey& key : section.keys) {
        if (key.line > read.line && same(key)) {
            again = key;
            break;
        }
    }
    if (!again || !reportedLines_.emplace(Problem::RepeatedKey, again->line).second) {
        return;
    }
    findings_.push_back({.problem = Problem::RepeatedKey,
                         .address = address,
                         .parameter = std::string(parameter),
                         .section = std::string(section.name),
                         .text = std::string(again->value),
                         .key = std::string(again->name),
                         .line = again->line,
                         .otherLine = read.line});
}

// [xxxxValue] a second time, and its keys with a leading zero that a reader of decimal
// digits takes for another sub-index than the octal one ("010": 8 or 10), or for one where
// the format sees no number ("08"). Once for each such section.
void DcfObjectSource::ReportUnclearSubIndices(const CompactObject& compact) {
    const DcfSection* values = compact.values;
    // Keyed on the values section's line, so the whole check runs once per [xxxxValue] however
    // many sub-indices are read.
    if (!values || !reportedLines_.emplace(Problem::SubIndexUnclear, values->line).second) {
        return;
    }
    // The object name parses, since Compact found the object through its address.
    const std::uint16_t index = ParseSectionName(compact.object->name)->index;
    // A second section of the same name, spelled in any case, is reported as repeated.
    if (const DcfSection* again = sections_.RepeatNamed(values->name)) {
        findings_.push_back({.problem = Problem::Repeated,
                             .address = {index, std::nullopt},
                             .section = std::string(values->name),
                             .line = values->line,
                             .otherLine = again->line});
    }
    for (const DcfKey& key : values->keys) {
        const std::optional<std::int64_t> decimal = ReadAsDecimal(key.name);
        if (!decimal || key.name.size() < 2 || key.name[0] != '0') {
            continue; // no digits alone, or no leading zero: every reader agrees
        }
        // The file's own rule takes a leading zero as octal: "010" reads 8 while decimal gives 10,
        // "08" does not read at all, and "007" reads 7 both ways and is skipped below.
        const check::ValueNumber number = ParseDcfNumber(key.name, std::nullopt);
        const bool read = number.status == check::ValueNumber::Status::Read;
        if (read && number.value == *decimal) {
            continue;
        }
        // The octal sub-index when it reads and fits, else the decimal one: "010" gives 8, "08"
        // gives 8, and "0400" gives 256 octal and 400 decimal, both past 0xFF, so no finding.
        const std::int64_t subIndex = read && number.value <= 0xFF ? number.value : *decimal;
        if (subIndex > 0xFF) {
            continue; // no sub-index to either reader
        }
        findings_.push_back({.problem = Problem::SubIndexUnclear,
                             .address = {index, static_cast<std::uint8_t>(subIndex)},
                             .section = std::string(values->name),
                             .text = std::string(key.name),
                             .number = number,
                             .key = std::string(key.name),
                             .line = key.line,
                             .otherwise = check::Finding::Otherwise{
                                 Way::AsDecimal, std::string(key.name), decimal, std::nullopt}});
    }
}

} // namespace tessarel::dcf
