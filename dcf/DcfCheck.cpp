#include "dcf/DcfCheck.h"

#include "check/ObjectSource.h"
#include "dcf/DcfNumber.h"
#include "dcf/DcfSections.h"
#include "encoding/AsciiText.h"
#include "signature/SrdoRules.h"

#include <algorithm>
#include <set>

namespace tessarel::dcf {
namespace {

using Problem = check::Finding::Problem;

// The standard's spelling first, then the one some tools write.
constexpr std::string_view kCommissioningSections[] = {"DeviceComissioning", "DeviceCommissioning"};

// The dictionary's data type of an unsigned value of that many bytes.
std::uint16_t UnsignedType(std::size_t bytes) {
    return bytes == 1 ? 0x0005 : bytes == 2 ? 0x0006 : 0x0007;
}

std::string_view TypeName(std::uint16_t type) {
    return type == 0x0005 ? "UNSIGNED8" : type == 0x0006 ? "UNSIGNED16" : "UNSIGNED32";
}

bool IsReadOnly(std::string_view access) {
    return EqualIgnoringAsciiCase(access, "ro") || EqualIgnoringAsciiCase(access, "const");
}

bool ReadsAs(std::string_view text, std::initializer_list<std::int64_t> values) {
    const check::ValueNumber number = ParseDcfNumber(text, std::nullopt);
    return number.status == check::ValueNumber::Status::Read &&
           std::find(values.begin(), values.end(), number.value) != values.end();
}

class DcfObjectSource final : public check::ObjectSource {
public:
    // The findings of how the file reads two ways go into findings as they are met.
    DcfObjectSource(const DcfSections& sections, std::optional<std::int64_t> nodeId,
                    std::vector<check::Finding>& findings)
        : sections_(sections), nodeId_(nodeId), findings_(findings) {}

    bool HoldsObject(const check::ObjectAddress& firstRead) override {
        return sections_.HoldsObject(firstRead.index);
    }

    bool UsedNodeId() const { return usedNodeId_; }

    // ParameterValue, else DefaultValue, of the address's section; in the compact form
    // the value under the sub-index, else the object's DefaultValue.
    check::Reading Read(const check::ObjectAddress& address, std::string_view parameter,
                        std::string_view accepted) override {
        check::Reading reading = ReadOtherService(address, parameter, accepted);
        usedNodeId_ = usedNodeId_ || reading.finding.number.usesNodeId;
        return reading;
    }

    check::Reading ReadOtherService(const check::ObjectAddress& address, std::string_view parameter,
                                    std::string_view accepted) override {
        check::Reading reading;
        check::Finding& finding = reading.finding;
        finding = {.problem = Problem::NoSection,
                   .address = address,
                   .parameter = std::string(parameter),
                   .accepted = std::string(accepted)};
        const DcfKey* key = nullptr;
        const DcfSection* holder = nullptr; // the section the key stands in
        const std::optional<CompactObject> compact = sections_.Compact(address.index);
        if (const DcfSection* section = sections_.At(address)) {
            finding.section = section->name;
            finding.line = section->line;
            holder = section;
            key = section->Key("ParameterValue");
            key = key ? key : section->Key("DefaultValue");
        } else if (compact && address.subIndex && *address.subIndex <= compact->highestSubIndex) {
            finding.section = compact->object->name;
            finding.line = compact->object->line;
            holder = compact->object;
            key = *address.subIndex == 0 ? compact->count : compact->Value(*address.subIndex);
            if (key && *address.subIndex != 0) {
                finding.section = compact->values->name;
                holder = compact->values;
            } else if (!key) {
                key = compact->object->Key("DefaultValue");
            }
        } else {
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
        if (compact && sections_.At(address) && address.subIndex && *address.subIndex != 0) {
            ReportTwoPlaces(*compact, address, parameter, *key);
        }
        ReportRepeatedKey(address, parameter, *holder, *key, compact && holder == compact->values);
        finding.key = std::string(key->name);
        if (sections_.At(address) == nullptr) {
            finding.key = "[" + finding.section + "] " + finding.key;
        }
        finding.line = key->line;
        finding.text = key->value;
        finding.number = ParseDcfNumber(key->value, nodeId_);
        switch (finding.number.status) {
        case check::ValueNumber::Status::Read:
            reading.read = true;
            break;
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

    // Why the object at the index is declared otherwise than the encoder's: its object
    // type, or a sub-index's data type or access.
    std::optional<check::Finding>
    NotDeclaredAsTheEncoders(std::uint16_t index,
                             const std::vector<check::Declared>& declared) override {
        const DcfSection* object = sections_.At({index, std::nullopt});
        const DcfSection* first = object ? object : sections_.FirstOfObject(index);
        check::Finding finding{};
        finding.problem = Problem::NotTheEncoders;
        finding.address = {index, std::nullopt};
        finding.section = first->name;
        finding.line = first->line;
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
            const bool number =
                ParseDcfNumber(key.value, std::nullopt).status == check::ValueNumber::Status::Read;
            return because(number ? std::move(theEncoders) : "which is not a number", &key);
        };
        const DcfKey* type = object ? object->Key("ObjectType") : nullptr;
        if (type && !ReadsAs(type->value, {0x8, 0x9})) {
            return declaredAs(*object, *type, "the encoder's is an array (0x8) or a record (0x9)");
        }
        const std::optional<CompactObject> compact = sections_.Compact(index);
        for (const check::Declared& sub : declared) {
            const DcfSection* section = sections_.At({index, sub.subIndex});
            if (!section && compact && sub.subIndex != 0 &&
                sub.subIndex <= compact->highestSubIndex) {
                section = compact->object; // it declares the sub-indices of the compact form
            }
            if (!section) {
                continue;
            }
            const std::uint16_t expected = UnsignedType(sub.bytes);
            if (const DcfKey* dataType = section->Key("DataType");
                dataType && !ReadsAs(dataType->value, {expected})) {
                return declaredAs(*section, *dataType,
                                  "the encoder's " + sub.name + " is " +
                                      std::string(TypeName(expected)) + " (" +
                                      HexText(expected, 4) + ")");
            }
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
    void Locate(check::Finding& finding) override {
        const DcfSection* object = sections_.At({finding.address.index, std::nullopt});
        object = object ? object : sections_.FirstOfObject(finding.address.index);
        if (object) {
            finding.section = object->name;
            finding.line = object->line;
        } else {
            finding.section = UsualSectionName(finding.address);
        }
    }

    std::vector<std::uint16_t> CobIdObjectsHeld() override {
        std::set<std::uint16_t> indices;
        for (const DcfSection& section : sections_.All()) {
            const std::optional<check::ObjectAddress> address = ParseSectionName(section.name);
            if (address && CobIdObjectAt(address->index)) {
                indices.insert(address->index);
            }
        }
        return {indices.begin(), indices.end()};
    }

private:
    // The value stands in its sub-index section, which is what is read, and under its
    // sub-index in [xxxxValue] too, which a reader of the compact form takes.
    void ReportTwoPlaces(const CompactObject& compact, const check::ObjectAddress& address,
                         std::string_view parameter, const DcfKey& read) {
        const DcfKey* value = compact.Value(*address.subIndex);
        if (!value || !reportedLines_.emplace(Problem::TwoPlaces, value->line).second) {
            return;
        }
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

    // A second key of the name (in [xxxxValue], of the sub-index) after the one read:
    // readers differ on which of the two counts.
    void ReportRepeatedKey(const check::ObjectAddress& address, std::string_view parameter,
                           const DcfSection& section, const DcfKey& read, bool bySubIndex) {
        const check::ValueNumber readNumber = ParseDcfNumber(read.name, std::nullopt);
        const auto same = [&](const DcfKey& key) {
            if (!bySubIndex) {
                return EqualIgnoringAsciiCase(key.name, read.name);
            }
            const check::ValueNumber number = ParseDcfNumber(key.name, std::nullopt);
            return number.status == check::ValueNumber::Status::Read &&
                   number.value == readNumber.value;
        };
        std::optional<DcfKey> again;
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

    const DcfSections& sections_;
    std::optional<std::int64_t> nodeId_;
    std::vector<check::Finding>& findings_;
    bool usedNodeId_ = false;
    std::set<std::pair<Problem, std::size_t>> reportedLines_; // findings a second read repeats
};

// The node ID that $NODEID stands for: the command line's, else the file's. A NodeID that
// is no node ID becomes a finding only where a value needs it, so it comes back here.
std::optional<check::Finding> ResolveNodeId(const DcfSections& sections,
                                            std::optional<std::int64_t> given,
                                            check::ConfigurationCheck& check) {
    check.nodeId = given;
    check.commissioning = kCommissioningSections[0];
    const DcfSection* section = nullptr;
    const DcfKey* key = nullptr;
    for (const std::string_view name : kCommissioningSections) {
        if (const DcfSection* found = sections.Named(name)) {
            section = section ? section : found;
            if ((key = found->Key("NodeID"))) {
                section = found;
                break;
            }
        }
    }
    if (section) {
        check.commissioning = section->name;
    }
    if (!key) {
        return std::nullopt;
    }
    check::Finding finding{};
    finding.parameter = "NodeID";
    finding.section = section->name;
    finding.key = "NodeID";
    finding.text = key->value;
    finding.line = key->line;
    finding.number = ParseDcfNumber(key->value, std::nullopt);
    finding.accepted = check::NodeIdRange();
    const std::int64_t value = finding.number.value;
    const bool valid = finding.number.status == check::ValueNumber::Status::Read &&
                       value >= check::kLowestNodeId && value <= check::kHighestNodeId;
    if (given) {
        if (!valid || value != *given) {
            finding.problem = Problem::NodeIdOverridden;
            finding.givenNodeId = *given;
            check.notes.push_back(std::move(finding));
        }
        return std::nullopt;
    }
    if (!valid) {
        finding.problem = Problem::BadNodeId;
        return finding;
    }
    check.nodeId = value;
    return std::nullopt;
}

// Whether the file says its configuration is valid; a device's own 0x13FE is what sign
// writes there, so this is the file's note only.
void NoteConfigurationValid(check::ObjectSource& source, check::ConfigurationCheck& check) {
    check::Reading valid =
        source.ReadOtherService({kConfigurationValidObject, std::nullopt}, "configuration valid",
                                HexText(kConfigurationValid));
    if (valid.finding.problem == Problem::NoSection && !valid.read) {
        const bool holdsSrdo = std::any_of(check.signatures.begin(), check.signatures.end(),
                                           [](const check::SignatureCheck& signature) {
                                               return IsSrdoPage(signature.block->page) &&
                                                      !signature.absent && !signature.foreign;
                                           });
        if (holdsSrdo) {
            valid.finding.problem = Problem::ConfigurationValidAbsent;
            valid.finding.line = std::nullopt;
            check.notes.push_back(std::move(valid.finding));
        }
        return;
    }
    if (!valid.read || valid.Value() != kConfigurationValid) {
        valid.finding.problem = Problem::ConfigurationNotValid;
        check.notes.push_back(std::move(valid.finding));
    }
}

} // namespace

check::ConfigurationCheck CheckDcf(std::string_view text, std::optional<std::int64_t> nodeId) {
    check::ConfigurationCheck check;
    const DcfSections sections(text);
    std::optional<check::Finding> badNodeId = ResolveNodeId(sections, nodeId, check);
    DcfObjectSource source(sections, check.nodeId, check.findings);
    for (const DcfSections::Repeat& repeat : sections.Repeated()) {
        if (check::IsEncoderObject(repeat.address.index)) {
            check::Finding finding{};
            finding.problem = Problem::Repeated;
            finding.address = repeat.address;
            finding.section = *sections.NameOf(repeat.address);
            finding.line = sections.At(repeat.address)->line;
            finding.otherLine = repeat.section->line;
            check.findings.push_back(std::move(finding));
        }
    }
    check::CheckEncoderObjects(source, check);
    NoteConfigurationValid(source, check);
    if (badNodeId && source.UsedNodeId()) {
        check.findings.insert(check.findings.begin(), std::move(*badNodeId));
    }
    return check;
}

} // namespace tessarel::dcf
