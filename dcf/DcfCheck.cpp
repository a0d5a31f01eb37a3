#include "dcf/DcfCheck.h"

#include "encoding/AsciiText.h"
#include "signature/SignatureRecord.h"
#include "signature/SrdoRules.h"

#include <algorithm>
#include <map>
#include <set>

namespace tessarel::dcf {
namespace {

using Problem = Finding::Problem;

// The standard's spelling first, then the one some tools write.
constexpr std::string_view kCommissioningSections[] = {"DeviceComissioning", "DeviceCommissioning"};

// "every value" says more with the bounds beside it when a value may lie beyond them.
std::string AcceptedText(const FieldRule& rule) {
    std::string text(rule.accepted.description);
    const AcceptedValues& accepted = rule.accepted;
    if (accepted.step == 1 && accepted.minimum == 0 && FitsIn(accepted.maximum, rule.recordWidth) &&
        !FitsIn(accepted.maximum + 1, rule.recordWidth)) {
        text += " from 0 to " + HexText(static_cast<std::uint64_t>(accepted.maximum));
    }
    return text;
}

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
    const DcfNumber number = ParseDcfNumber(text, std::nullopt);
    return number.status == DcfNumber::Status::Read &&
           std::find(values.begin(), values.end(), number.value) != values.end();
}

// How the encoder declares one sub-index of its objects.
struct Declared {
    std::uint8_t subIndex;
    std::size_t bytes;
    std::string name;
};

// A value read from a sub-index; when it is no number, finding says why.
struct Reading {
    bool read = false;
    Finding finding;

    std::int64_t Value() const { return finding.number.value; }
};

class Reader {
public:
    Reader(const DcfSections& sections, std::optional<std::int64_t> nodeId, DcfCheck& check)
        : sections_(sections), nodeId_(nodeId), check_(check) {
        const Reading deviceType = Read({0x1000, std::nullopt}, "", "");
        if (deviceType.read) {
            profile_ = static_cast<std::uint16_t>(deviceType.Value() & 0xFFFF);
        }
    }

    bool UsedNodeId() const { return usedNodeId_; }

    void Report(Finding finding) { check_.findings.push_back(std::move(finding)); }

    // ParameterValue, else DefaultValue, of the address's section; in the compact form
    // the value under the sub-index, else the object's DefaultValue.
    Reading Read(const ObjectAddress& address, std::string_view parameter,
                 std::string_view accepted) {
        Reading reading = Look(address, parameter, accepted);
        usedNodeId_ = usedNodeId_ || reading.finding.number.usesNodeId;
        return reading;
    }

    // As Read, for another service's object: a $NODEID there does not make the file's
    // NodeID a finding.
    Reading Look(const ObjectAddress& address, std::string_view parameter,
                 std::string_view accepted) {
        Reading reading;
        Finding& finding = reading.finding;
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
        case DcfNumber::Status::Read:
            reading.read = true;
            break;
        case DcfNumber::Status::Empty:
        case DcfNumber::Status::Unreadable:
            finding.problem = Problem::NotANumber;
            break;
        case DcfNumber::Status::OutOfRange:
            finding.problem = Problem::OutOfRange;
            break;
        case DcfNumber::Status::NeedsNodeId:
            finding.problem = Problem::NeedsNodeId;
            break;
        }
        return reading;
    }

    // The value as found when it is a number that fits its place in the record; every
    // problem on the way is reported, a refusal included.
    std::optional<std::int64_t> ReadField(const FieldRule& rule, const ObjectAddress& address,
                                          std::string_view parameter) {
        Reading reading = Read(address, parameter, AcceptedText(rule));
        if (!reading.read) {
            Report(std::move(reading.finding));
            return std::nullopt;
        }
        const std::int64_t value = reading.Value();
        if (IsAccepted(rule, value)) {
            NoteOctal(reading);
        } else {
            reading.finding.problem = Problem::Refused;
            Report(std::move(reading.finding));
        }
        return FitsIn(value, rule.recordWidth) ? std::optional(value) : std::nullopt;
    }

    // The mapping entries as found, each compared with the encoder's fixed mapping.
    std::optional<std::vector<std::uint32_t>> ReadMapping(const EncoderBlock& block) {
        const std::span<const std::uint32_t> fixed = SrdoMapping(block.page);
        Reading count = Read({block.mapping, 0}, "number of mapped objects",
                             std::to_string(fixed.size()) + " only");
        if (!count.read) {
            Report(std::move(count.finding));
            return std::nullopt;
        }
        const std::int64_t entries = count.Value();
        if (entries != static_cast<std::int64_t>(fixed.size())) {
            count.finding.problem = Problem::Refused;
            Report(std::move(count.finding));
        } else {
            NoteOctal(count);
        }
        if (entries < 0 || entries > static_cast<std::int64_t>(kMaxSrdoMappingEntries)) {
            return std::nullopt;
        }
        std::vector<std::uint32_t> mapping;
        bool complete = true;
        for (std::size_t i = 0; i < static_cast<std::size_t>(entries); ++i) {
            const auto subIndex = static_cast<std::uint8_t>(i + 1);
            const std::string accepted =
                i < fixed.size()
                    ? HexText(fixed[i]) + " only"
                    : "none (the encoder maps " + std::to_string(fixed.size()) + " objects)";
            Reading entry = Read({block.mapping, subIndex},
                                 "mapping entry " + std::to_string(subIndex), accepted);
            if (!entry.read) {
                Report(std::move(entry.finding));
                complete = false;
                continue;
            }
            // An entry past the fixed ones is already reported through the count.
            if (i < fixed.size() && entry.Value() != static_cast<std::int64_t>(fixed[i])) {
                entry.finding.problem = Problem::Refused;
                Report(std::move(entry.finding));
            } else if (i < fixed.size()) {
                NoteOctal(entry);
            }
            if (!FitsIn(entry.Value(), 4)) {
                complete = false;
                continue;
            }
            mapping.push_back(static_cast<std::uint32_t>(entry.Value()));
        }
        return complete ? std::optional(std::move(mapping)) : std::nullopt;
    }

    StoredSignature ReadStored(const EncoderBlock& block) {
        StoredSignature stored;
        const Reading reading = Read(block.signature, block.description, "");
        if (reading.finding.problem == Problem::NoSection && !reading.read) {
            return stored;
        }
        stored.section = reading.finding.section;
        if (reading.read || reading.finding.problem != Problem::NoValue) {
            stored.text = reading.finding.text;
        }
        if (reading.read && FitsIn(reading.Value(), 2)) {
            stored.value = static_cast<std::uint16_t>(reading.Value());
            NoteOctal(reading);
        }
        return stored;
    }

    SignatureCheck CheckBlock(const EncoderBlock& block) {
        SignatureCheck check;
        check.block = &block;
        const bool holdsConfiguration = sections_.HoldsObject(block.configuration);
        const bool holdsMapping = block.mapping != 0 && sections_.HoldsObject(block.mapping);
        if (!holdsConfiguration && !holdsMapping) {
            check.absent = true;
            return check;
        }
        // Another kind of device's object at the encoder's index means nothing here.
        for (const auto& [index, declared] : Declarations(block)) {
            if (std::optional<Finding> foreign = NotTheEncoders(index, declared)) {
                check.foreign = true;
                if (reportedForeign_.insert(index).second) {
                    Report(std::move(*foreign));
                }
            }
        }
        if (check.foreign) {
            return check;
        }
        check.stored = ReadStored(block);
        const std::size_t firstFinding = check_.findings.size();
        const std::span<const FieldRule> rules = FieldsOfPage(block.page);
        std::array<std::int64_t, kMaxFieldsPerPage> values{};
        bool complete = holdsConfiguration;
        if (holdsConfiguration) {
            for (std::size_t i = 0; i < rules.size(); ++i) {
                const std::optional<std::int64_t> value =
                    ReadField(rules[i], {block.configuration, rules[i].subIndex}, rules[i].name);
                complete = complete && value.has_value();
                values[i] = value.value_or(0);
            }
        } else {
            ReportMissingObject(block.configuration);
        }
        std::optional<std::vector<std::uint32_t>> mapping;
        if (block.mapping != 0) {
            if (holdsMapping) {
                mapping = ReadMapping(block);
            } else {
                ReportMissingObject(block.mapping);
            }
            complete = complete && mapping.has_value();
        }
        if (!complete) {
            return check;
        }
        check.overRefusedValues =
            std::any_of(check_.findings.begin() + static_cast<std::ptrdiff_t>(firstFinding),
                        check_.findings.end(),
                        [](const Finding& finding) { return finding.problem == Problem::Refused; });
        const std::span<const std::int64_t> fieldValues = std::span(values).first(rules.size());
        check.computed = (mapping ? SignRecord(block.page, fieldValues, *mapping)
                                  : SignRecord(block.page, fieldValues))
                             .signature;
        return check;
    }

    // The rules across fields and objects, over the SRDOs that were read.
    void CheckAcrossObjects(std::span<const SignatureCheck> signatures) {
        std::vector<SrdoInFile> srdos;
        for (const SignatureCheck& signature : signatures) {
            if (IsSrdoPage(signature.block->page) && !signature.absent && !signature.foreign &&
                sections_.HoldsObject(signature.block->configuration)) {
                srdos.push_back(ReadSrdo(*signature.block));
            }
        }
        for (const SrdoInFile& srdo : srdos) {
            CheckCobIdPair(srdo);
            CheckTransmissionType(srdo);
        }
        if (srdos.size() == 2) {
            CheckSrdoCollision(srdos[0], srdos[1]);
        }
        for (const SrdoInFile& srdo : srdos) {
            CheckCobIdCollisions(srdo);
        }
        const bool holdsSrdo =
            std::any_of(signatures.begin(), signatures.end(), [](const SignatureCheck& signature) {
                return IsSrdoPage(signature.block->page) && !signature.absent && !signature.foreign;
            });
        NoteConfigurationValid(holdsSrdo);
    }

private:
    // What the rules across objects need of one SRDO: its values where they read.
    struct SrdoInFile {
        const EncoderBlock* block;
        Reading direction;
        std::array<Reading, 2> cobIds; // COB-ID 1, COB-ID 2
        bool InUse() const { return direction.read && SrdoInUse(direction.Value()); }
    };

    // A value the encoder refuses is a finding already; the rules across objects go
    // only over accepted ones.
    Reading ReadParameter(const EncoderBlock& block, std::string_view parameter) {
        const FieldRule& rule = FieldsOfPage(block.page)[*FieldPosition(block.page, parameter)];
        Reading reading = Read({block.configuration, rule.subIndex}, rule.name, AcceptedText(rule));
        reading.read = reading.read && IsAccepted(rule, reading.Value());
        return reading;
    }

    SrdoInFile ReadSrdo(const EncoderBlock& block) {
        return {&block,
                ReadParameter(block, "direction"),
                {ReadParameter(block, "cob-id1"), ReadParameter(block, "cob-id2")}};
    }

    void CheckCobIdPair(const SrdoInFile& srdo) {
        const auto& [cobId1, cobId2] = srdo.cobIds;
        if (!cobId1.read || !cobId2.read || cobId2.Value() == PairedCobId2(cobId1.Value())) {
            return;
        }
        Finding finding = cobId2.finding;
        finding.problem = Problem::CobIdPair;
        finding.accepted = HexText(static_cast<std::uint64_t>(PairedCobId2(cobId1.Value())));
        finding.other = cobId1.finding.address;
        finding.otherName = cobId1.finding.parameter;
        finding.otherLine = cobId1.finding.line;
        Report(std::move(finding));
    }

    // Where the file has sub-index 4 at all; a reading problem is a finding like any other.
    void CheckTransmissionType(const SrdoInFile& srdo) {
        const std::string accepted = std::to_string(kSrdoTransmissionType) + " only";
        Reading type = Read({srdo.block->configuration, kSrdoTransmissionTypeSubIndex},
                            "transmission type", accepted);
        if (type.finding.problem == Problem::NoSection && !type.read) {
            return;
        }
        if (!type.read) {
            Report(std::move(type.finding));
        } else if (type.Value() != kSrdoTransmissionType) {
            type.finding.problem = Problem::TransmissionType;
            Report(std::move(type.finding));
        } else {
            NoteOctal(type);
        }
    }

    static Finding Collision(const Reading& cobId, Problem problem, std::string accepted,
                             const Finding& other) {
        Finding finding = cobId.finding;
        finding.problem = problem;
        finding.accepted = std::move(accepted);
        finding.other = other.address;
        finding.otherName = other.parameter;
        finding.otherLine = other.line;
        return finding;
    }

    // Reported on the second SRDO's COB-ID, each once.
    void CheckSrdoCollision(const SrdoInFile& first, const SrdoInFile& second) {
        if (!first.InUse() || !second.InUse()) {
            return;
        }
        for (const Reading& cobId : second.cobIds) {
            for (const Reading& taken : first.cobIds) {
                if (cobId.read && taken.read && cobId.Value() == taken.Value()) {
                    Report(Collision(cobId, Problem::SrdoCollision,
                                     "a COB-ID that " + HexText(first.block->configuration, 4) +
                                         " does not use",
                                     taken.finding));
                    break;
                }
            }
        }
    }

    void CheckCobIdCollisions(const SrdoInFile& srdo) {
        if (!srdo.InUse()) {
            return;
        }
        for (const auto& [index, object] : CobIdObjects()) {
            const Reading entry = Look({index, object.subIndex}, object.service, "");
            const std::optional<std::int64_t> identifier =
                entry.read ? IdentifierOnTheBus(object, entry.Value()) : std::nullopt;
            for (const Reading& cobId : srdo.cobIds) {
                if (identifier && cobId.read && cobId.Value() == *identifier) {
                    Report(Collision(cobId, Problem::CobIdCollision,
                                     "a COB-ID that no PDO, EMCY, SYNC or TIME object uses",
                                     entry.finding));
                }
            }
        }
    }

    // The other services' COB-ID objects that the file holds, by index.
    std::map<std::uint16_t, CobIdObject> CobIdObjects() const {
        std::map<std::uint16_t, CobIdObject> objects;
        for (const DcfSection& section : sections_.All()) {
            const std::optional<ObjectAddress> address = ParseSectionName(section.name);
            if (const std::optional<CobIdObject> object =
                    address ? CobIdObjectAt(address->index) : std::nullopt) {
                objects.emplace(address->index, *object);
            }
        }
        return objects;
    }

    void NoteConfigurationValid(bool holdsSrdo) {
        Reading valid = Look({kConfigurationValidObject, std::nullopt}, "configuration valid",
                             HexText(kConfigurationValid));
        if (valid.finding.problem == Problem::NoSection && !valid.read) {
            if (holdsSrdo) {
                valid.finding.problem = Problem::ConfigurationValidAbsent;
                valid.finding.line = std::nullopt;
                check_.notes.push_back(std::move(valid.finding));
            }
            return;
        }
        if (!valid.read || valid.Value() != kConfigurationValid) {
            valid.finding.problem = Problem::ConfigurationNotValid;
            check_.notes.push_back(std::move(valid.finding));
        }
    }

    // Each of the block's objects with its sub-indices as the encoder declares them.
    static std::vector<std::pair<std::uint16_t, std::vector<Declared>>>
    Declarations(const EncoderBlock& block) {
        std::vector<std::pair<std::uint16_t, std::vector<Declared>>> objects;
        const std::span<const FieldRule> rules = FieldsOfPage(block.page);
        std::vector<Declared>& configuration = objects.emplace_back(block.configuration, 0).second;
        for (const FieldRule& rule : rules) {
            configuration.push_back({rule.subIndex, rule.recordWidth, std::string(rule.name)});
        }
        if (block.mapping != 0) {
            std::vector<Declared>& mapping = objects.emplace_back(block.mapping, 0).second;
            mapping.push_back({0, 1, "number of mapped objects"});
            for (std::size_t i = 1; i <= SrdoMapping(block.page).size(); ++i) {
                mapping.push_back(
                    {static_cast<std::uint8_t>(i), 4, "mapping entry " + std::to_string(i)});
            }
        }
        objects.emplace_back(block.signature.index,
                             std::vector<Declared>{{*block.signature.subIndex, 2, "signature"}});
        return objects;
    }

    // Why the object at the index is not the encoder's, where the device type or its
    // declarations say so; nothing where they fit or say nothing.
    std::optional<Finding> NotTheEncoders(std::uint16_t index,
                                          const std::vector<Declared>& declared) const {
        if (!sections_.HoldsObject(index)) {
            return std::nullopt;
        }
        const DcfSection* object = sections_.At({index, std::nullopt});
        const DcfSection* first = object ? object : sections_.FirstOfObject(index);
        Finding finding{};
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
                ParseDcfNumber(key.value, std::nullopt).status == DcfNumber::Status::Read;
            return because(number ? std::move(theEncoders) : "which is not a number", &key);
        };
        if (IsProfileObject(index) && profile_ && *profile_ != kEncoderProfile) {
            return because("0x1000 names device profile " + std::to_string(*profile_) +
                               "; the encoder's is " + std::to_string(kEncoderProfile),
                           nullptr);
        }
        const DcfKey* type = object ? object->Key("ObjectType") : nullptr;
        if (type && !ReadsAs(type->value, {0x8, 0x9})) {
            return declaredAs(*object, *type, "the encoder's is an array (0x8) or a record (0x9)");
        }
        const std::optional<CompactObject> compact = sections_.Compact(index);
        for (const Declared& sub : declared) {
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

    // The value stands in its sub-index section, which is what is read, and under its
    // sub-index in [xxxxValue] too, which a reader of the compact form takes.
    void ReportTwoPlaces(const CompactObject& compact, const ObjectAddress& address,
                         std::string_view parameter, const DcfKey& read) {
        const DcfKey* value = compact.Value(*address.subIndex);
        if (!value || !reportedLines_.emplace(Problem::TwoPlaces, value->line).second) {
            return;
        }
        Report({.problem = Problem::TwoPlaces,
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
    void ReportRepeatedKey(const ObjectAddress& address, std::string_view parameter,
                           const DcfSection& section, const DcfKey& read, bool bySubIndex) {
        const DcfNumber readNumber = ParseDcfNumber(read.name, std::nullopt);
        const auto same = [&](const DcfKey& key) {
            if (!bySubIndex) {
                return EqualIgnoringAsciiCase(key.name, read.name);
            }
            const DcfNumber number = ParseDcfNumber(key.name, std::nullopt);
            return number.status == DcfNumber::Status::Read && number.value == readNumber.value;
        };
        const auto after = section.keys.begin() + (&read - section.keys.data()) + 1;
        const auto again = std::find_if(after, section.keys.end(), same);
        if (again == section.keys.end() ||
            !reportedLines_.emplace(Problem::RepeatedKey, again->line).second) {
            return;
        }
        Report({.problem = Problem::RepeatedKey,
                .address = address,
                .parameter = std::string(parameter),
                .section = std::string(section.name),
                .text = std::string(again->value),
                .key = std::string(again->name),
                .line = again->line,
                .otherLine = read.line});
    }

    void NoteOctal(const Reading& reading) {
        if (reading.finding.number.octal) {
            Finding note = reading.finding;
            note.problem = Problem::Octal;
            check_.notes.push_back(std::move(note));
        }
    }

    void ReportMissingObject(std::uint16_t index) {
        Finding finding{};
        finding.problem = Problem::ObjectMissing;
        finding.address = {index, std::nullopt};
        finding.section = UsualSectionName(finding.address);
        Report(std::move(finding));
    }

    const DcfSections& sections_;
    std::optional<std::int64_t> nodeId_;
    DcfCheck& check_;
    std::optional<std::uint16_t> profile_; // from the device type, where the file has it
    bool usedNodeId_ = false;
    std::set<std::uint16_t> reportedForeign_;
    std::set<std::pair<Problem, std::size_t>> reportedLines_; // findings a second read repeats
};

// The node ID that $NODEID stands for: the command line's, else the file's. A NodeID that
// is no node ID becomes a finding only where a value needs it, so it comes back here.
std::optional<Finding> ResolveNodeId(const DcfSections& sections, std::optional<std::int64_t> given,
                                     DcfCheck& check) {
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
    Finding finding{};
    finding.parameter = "NodeID";
    finding.section = section->name;
    finding.key = "NodeID";
    finding.text = key->value;
    finding.line = key->line;
    finding.number = ParseDcfNumber(key->value, std::nullopt);
    finding.accepted = NodeIdRange();
    const std::int64_t value = finding.number.value;
    const bool valid = finding.number.status == DcfNumber::Status::Read && value >= kLowestNodeId &&
                       value <= kHighestNodeId;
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

} // namespace

bool DcfCheck::Clean() const {
    return findings.empty() &&
           std::all_of(signatures.begin(), signatures.end(), [](const SignatureCheck& signature) {
               return signature.absent || signature.Matches();
           });
}

bool DcfCheck::NoEncoder() const {
    return std::any_of(findings.begin(), findings.end(), [](const Finding& finding) {
        return finding.problem == Finding::Problem::NoEncoderObject;
    });
}

DcfCheck CheckDcf(std::string_view text, std::optional<std::int64_t> nodeId) {
    DcfCheck check;
    const DcfSections sections(text);
    std::optional<Finding> badNodeId = ResolveNodeId(sections, nodeId, check);
    Reader reader(sections, check.nodeId, check);
    for (const DcfSections::Repeat& repeat : sections.Repeated()) {
        if (IsEncoderObject(repeat.address.index)) {
            Finding finding{};
            finding.problem = Problem::Repeated;
            finding.address = repeat.address;
            finding.section = *sections.NameOf(repeat.address);
            finding.line = sections.At(repeat.address)->line;
            finding.otherLine = repeat.section->line;
            reader.Report(std::move(finding));
        }
    }
    const std::span<const EncoderBlock> blocks = EncoderBlocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        check.signatures[i] = reader.CheckBlock(blocks[i]);
    }
    reader.CheckAcrossObjects(check.signatures);
    if (badNodeId && reader.UsedNodeId()) {
        check.findings.insert(check.findings.begin(), std::move(*badNodeId));
    }
    if (std::all_of(check.signatures.begin(), check.signatures.end(),
                    [](const SignatureCheck& signature) {
                        return signature.absent || signature.foreign;
                    })) {
        Finding finding{};
        finding.problem = Problem::NoEncoderObject;
        reader.Report(std::move(finding));
    }
    return check;
}

} // namespace tessarel::dcf
