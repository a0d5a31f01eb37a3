/*
 * Checks the encoder's objects in a configuration source and fills a ConfigurationCheck.
 * CheckEncoderObjects builds one Checker, whose constructor reads the device type first. It then
 * reads the identity, runs CheckBlock on each encoder block in order, and only then runs
 * CheckAcrossObjects, which reads the absent and foreign flags that CheckBlock set. Every value
 * read through Checker::Read lands in check.values; problems go to check.findings and octal
 * spellings to check.notes. Reads of other services' objects go straight to the source and are
 * recorded nowhere. A signature is computed only when every value of its block reads and fits the
 * record.
 */
#include "check/ObjectSource.h"
#include "encoding/AsciiText.h"
#include "signature/SignatureRecord.h"
#include "signature/SrdoRules.h"

#include <algorithm>
#include <set>

namespace tessarel::check {
namespace {

using Problem = Finding::Problem;

// "every value" says more with the bounds beside it when a value may lie beyond them.
std::string AcceptedText(const FieldRule& rule) {
    std::string text(rule.accepted.description);
    const AcceptedValues& accepted = rule.accepted;
    // The bounds are added only where the accepted values are exactly every number the record's
    // place holds. With a record width of 1, a maximum of 0xFF fits and 0x100 does not, so the
    // text gets its bounds.
    if (accepted.step == 1 && accepted.minimum == 0 && FitsIn(accepted.maximum, rule.recordWidth) &&
        !FitsIn(accepted.maximum + 1, rule.recordWidth)) {
        text += " from 0 to " + HexText(static_cast<std::uint64_t>(accepted.maximum));
    }
    return text;
}

DeviceIdentity ReadIdentity(ObjectSource& source) {
    // These reads give no parameter or accepted text and are not put in check.values. A part that
    // does not read, or is wider than 32 bits, is simply nothing.
    const auto part = [&](std::uint8_t subIndex) -> std::optional<std::uint32_t> {
        const Reading reading = source.ReadOtherService({kIdentityObject, subIndex}, "", "");
        if (!reading.read || !FitsIn(reading.Value(), 4)) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(reading.Value());
    };
    // Sub-indices 1 to 4 are read in the order of DeviceIdentity's members.
    return {part(1), part(2), part(3), part(4)};
}

class Checker {
public:
    Checker(ObjectSource& source, ConfigurationCheck& check) : source_(source), check_(check) {
        const Reading deviceType = source_.Read({0x1000, std::nullopt}, "", "");
        if (deviceType.read) {
            // The low 16 bits of the device type are the profile number, which is compared later
            // with kEncoderProfile.
            profile_ = static_cast<std::uint16_t>(deviceType.Value() & 0xFFFF);
        }
    }

    void Report(Finding finding) { check_.findings.push_back(std::move(finding)); }

    Reading Read(const ObjectAddress& address, std::string_view parameter,
                 std::string_view accepted) {
        Reading reading = source_.Read(address, parameter, accepted);
        if (reading.read) {
            // A later read of the same address replaces the earlier entry, as the reads in
            // CheckAcrossObjects do.
            check_.values[address] = {reading.Value(), std::string(parameter)};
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
        // A refused value is reported but still returned when it fits. A signature can then be
        // computed over it and marked overRefusedValues.
        if (IsAccepted(rule, value)) {
            NoteOctal(reading);
        } else {
            reading.finding.problem = Problem::Refused;
            Report(std::move(reading.finding));
        }
        // A number too wide for the record yields nothing, which leaves the block incomplete and
        // unsigned.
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
        // A wrong count is reported once here; entries beyond the fixed ones are not reported
        // again below.
        if (entries != static_cast<std::int64_t>(fixed.size())) {
            count.finding.problem = Problem::Refused;
            Report(std::move(count.finding));
        } else {
            NoteOctal(count);
        }
        // Below 0 or past kMaxSrdoMappingEntries the entries are not read at all, and the mapping
        // is nothing.
        if (entries < 0 || entries > static_cast<std::int64_t>(kMaxSrdoMappingEntries)) {
            return std::nullopt;
        }
        std::vector<std::uint32_t> mapping;
        bool complete = true;
        // Every entry is read even after one fails, so each problem gets reported. For example,
        // with two fixed entries and a count of 3, entries 1 and 2 are compared, and entry 3 is
        // only read and kept.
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
            // An entry too wide for 32 bits cannot go into the record, so the whole mapping
            // becomes nothing.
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
        // Nothing is stored and nothing is reported when the source has no section for the
        // signature or the problem is NotGiven.
        if (!reading.read && (reading.finding.problem == Problem::NoSection ||
                              reading.finding.problem == Problem::NotGiven)) {
            return stored;
        }
        // A value of another size is no signature stored, whatever its bytes.
        if (reading.finding.problem == Problem::WrongSize) {
            Report(reading.finding);
            return stored;
        }
        // Other read problems are not reported here. They only leave value empty, so Matches fails
        // for the block.
        stored.section = reading.finding.section;
        // The text is kept whenever there is one, even when it does not read as a number; only a
        // NoValue problem leaves it out.
        if (reading.read || reading.finding.problem != Problem::NoValue) {
            stored.text = reading.finding.text;
        }
        // A number over 16 bits is kept as text without a value.
        if (reading.read && FitsIn(reading.Value(), 2)) {
            stored.value = static_cast<std::uint16_t>(reading.Value());
            NoteOctal(reading);
        }
        return stored;
    }

    SignatureCheck CheckBlock(const EncoderBlock& block) {
        SignatureCheck check;
        check.block = &block;
        const std::span<const FieldRule> rules = FieldsOfPage(block.page);
        // Presence is judged by the first field's sub-index and by the mapping count. With neither
        // held, the block is absent and nothing is reported.
        const bool holdsConfiguration =
            source_.HoldsObject({block.configuration, rules.front().subIndex});
        const bool holdsMapping = block.mapping != 0 && source_.HoldsObject({block.mapping, 0});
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
        // Findings from here on belong to this block, and overRefusedValues below looks only at
        // them.
        const std::size_t firstFinding = check_.findings.size();
        std::array<std::int64_t, kMaxFieldsPerPage> values{};
        // Without the configuration object the block can never be complete, though its mapping is
        // still read and reported.
        bool complete = holdsConfiguration;
        if (holdsConfiguration) {
            for (std::size_t i = 0; i < rules.size(); ++i) {
                const std::optional<std::int64_t> value =
                    ReadField(rules[i], {block.configuration, rules[i].subIndex}, rules[i].name);
                complete = complete && value.has_value();
                // A failed field stays 0 here, but complete is then false and no signature is
                // computed.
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
        // Blocks without a mapping object are signed over their fields alone.
        check.computed = (mapping ? SignRecord(block.page, fieldValues, *mapping)
                                  : SignRecord(block.page, fieldValues))
                             .signature;
        return check;
    }

    // The rules across fields and objects, over the SRDOs that were read.
    void CheckAcrossObjects(std::span<const SignatureCheck> signatures) {
        // Only the encoder's SRDO blocks whose configuration is held take part; their parameters
        // are read again through ReadParameter.
        std::vector<SrdoInFile> srdos;
        for (const SignatureCheck& signature : signatures) {
            if (IsSrdoPage(signature.block->page) && !signature.absent && !signature.foreign &&
                source_.HoldsObject({signature.block->configuration,
                                     FieldsOfPage(signature.block->page).front().subIndex})) {
                srdos.push_back(ReadSrdo(*signature.block));
            }
        }
        for (const SrdoInFile& srdo : srdos) {
            // A direction that did not read, or was refused, counts as not in use, which turns off
            // every rule below for that SRDO.
            if (srdo.InUse()) {
                CheckCobIdPair(srdo);
                CheckTransmissionType(srdo);
            }
        }
        // The collision between SRDOs is checked only when exactly two of them took part.
        if (srdos.size() == 2) {
            CheckSrdoCollision(srdos[0], srdos[1]);
        }
        for (const SrdoInFile& srdo : srdos) {
            CheckCobIdCollisions(srdo);
        }
        CheckUnclearCobIds(srdos);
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
        // The page's fields must include the parameter, because FieldPosition's result is
        // dereferenced.
        const FieldRule& rule = FieldsOfPage(block.page)[*FieldPosition(block.page, parameter)];
        Reading reading = Read({block.configuration, rule.subIndex}, rule.name, AcceptedText(rule));
        // A refused value is marked unread so the rules skip it; ReadField has already reported
        // its finding.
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
        // There is nothing to compare when either COB-ID is missing or refused.
        if (!cobId1.read || !cobId2.read || cobId2.Value() == PairedCobId2(cobId1.Value())) {
            return;
        }
        // The finding is placed at COB-ID 2. COB-ID 1 is the other place, and the value it calls
        // for is the accepted one.
        Finding finding = cobId2.finding;
        finding.problem = Problem::CobIdPair;
        finding.accepted = HexText(static_cast<std::uint64_t>(PairedCobId2(cobId1.Value())));
        finding.other = cobId1.finding.address;
        finding.otherName = cobId1.finding.parameter;
        finding.otherLine = cobId1.finding.line;
        Report(std::move(finding));
    }

    // Where the source has sub-index 4 at all; a reading problem is a finding like any
    // other. It is no part of the signature, but of the object a device is written.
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
        // Each of the second SRDO's COB-IDs is checked against both of the first's. The break
        // keeps a COB-ID that equals both from being reported twice.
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
        for (const std::uint16_t index : source_.CobIdObjectsHeld()) {
            const CobIdObject object = *CobIdObjectAt(index);
            const Reading entry =
                source_.ReadOtherService({index, object.subIndex}, object.service, "");
            // The entry's value is turned into the identifier it puts on the bus; where
            // IdentifierOnTheBus gives nothing, no collision is reported here.
            const std::optional<std::int64_t> identifier =
                entry.read ? IdentifierOnTheBus(object, entry.Value()) : std::nullopt;
            for (const Reading& cobId : srdo.cobIds) {
                // The collision is reported on each SRDO COB-ID that matches, with the other
                // object as the other place.
                if (identifier && cobId.read && cobId.Value() == *identifier) {
                    Report(Collision(cobId, Problem::CobIdCollision,
                                     "a COB-ID that no PDO, EMCY, SYNC or TIME object uses",
                                     entry.finding));
                }
            }
        }
    }

    // The signature does not cover other services' COB-IDs, so this rule is the only guard
    // against their collisions: where another reader may take such a COB-ID for one that an
    // SRDO in use takes, or for a COB-ID that cannot be told, a collision cannot be ruled
    // out. Reported once for each object, on the first SRDO COB-ID it may take.
    void CheckUnclearCobIds(const std::vector<SrdoInFile>& srdos) {
        // These are pointers into srdos, which stays unchanged while they are used.
        std::vector<const Reading*> taken;
        for (const SrdoInFile& srdo : srdos) {
            for (const Reading& cobId : srdo.cobIds) {
                if (srdo.InUse() && cobId.read) {
                    taken.push_back(&cobId);
                }
            }
        }
        if (taken.empty()) {
            return;
        }
        for (const std::uint16_t index : source_.CobIdObjectsHeld()) {
            const CobIdObject object = *CobIdObjectAt(index);
            Reading entry = source_.ReadOtherService({index, object.subIndex}, object.service, "");
            // Only entries that the source marks with an otherwise reading are in question here.
            if (!entry.otherwise) {
                continue;
            }
            const Reading* collides = nullptr;
            for (const std::int64_t value : entry.otherValues) {
                const std::optional<std::int64_t> identifier = IdentifierOnTheBus(object, value);
                for (const Reading* cobId : taken) {
                    // This keeps the first taken COB-ID that any of the other values would put on
                    // the bus; a value with no identifier compares unequal.
                    collides = !collides && identifier == cobId->Value() ? cobId : collides;
                }
            }
            // With other values but none colliding, the object is cleared. With no other values,
            // it cannot be told and is reported anyway.
            if (!entry.otherValues.empty() && !collides) {
                continue;
            }
            Finding finding = std::move(entry.finding);
            finding.problem = Problem::CobIdUnclear;
            finding.otherwise = std::move(entry.otherwise);
            if (collides) {
                finding.other = collides->finding.address;
                finding.otherName = collides->finding.parameter;
                finding.otherLine = collides->finding.line;
            }
            Report(std::move(finding));
        }
    }

    // Each of the block's objects with its sub-indices as the encoder declares them.
    static std::vector<std::pair<std::uint16_t, std::vector<Declared>>>
    Declarations(const EncoderBlock& block) {
        std::vector<std::pair<std::uint16_t, std::vector<Declared>>> objects;
        const std::span<const FieldRule> rules = FieldsOfPage(block.page);
        const auto declared = [](std::uint16_t index, std::uint8_t subIndex, std::string name) {
            // DeclaredSize must know every sub-index listed here, because its result is
            // dereferenced.
            return Declared{subIndex, *DeclaredSize(index, subIndex), std::move(name)};
        };
        std::vector<Declared>& configuration = objects.emplace_back(block.configuration, 0).second;
        for (const FieldRule& rule : rules) {
            configuration.push_back(
                declared(block.configuration, rule.subIndex, std::string(rule.name)));
        }
        if (block.mapping != 0) {
            std::vector<Declared>& mapping = objects.emplace_back(block.mapping, 0).second;
            mapping.push_back(declared(block.mapping, 0, "number of mapped objects"));
            // The mapping declares its count at sub-index 0 and one entry for each fixed mapping
            // entry.
            for (std::size_t i = 1; i <= SrdoMapping(block.page).size(); ++i) {
                const auto subIndex = static_cast<std::uint8_t>(i);
                mapping.push_back(
                    declared(block.mapping, subIndex, "mapping entry " + std::to_string(i)));
            }
        }
        // The signature object is declared with the block's own signature sub-index only.
        const std::uint8_t signature = *block.signature.subIndex;
        objects.emplace_back(
            block.signature.index,
            std::vector<Declared>{declared(block.signature.index, signature, "signature")});
        return objects;
    }

    // Why the object at the index is not the encoder's, where the device type or its
    // declarations say so; nothing where they fit or say nothing.
    std::optional<Finding> NotTheEncoders(std::uint16_t index,
                                          const std::vector<Declared>& declared) {
        // An object the source does not hold, judged by its first declared sub-index, cannot be
        // foreign.
        if (!source_.HoldsObject({index, declared.front().subIndex})) {
            return std::nullopt;
        }
        // This applies only when the device type was read and names another profile; otherwise the
        // source's declarations decide.
        if (IsProfileObject(index) && profile_ && *profile_ != kEncoderProfile) {
            Finding finding{};
            finding.problem = Problem::NotTheEncoders;
            finding.address = {index, std::nullopt};
            finding.why = "0x1000 names device profile " + std::to_string(*profile_) +
                          "; the encoder's is " + std::to_string(kEncoderProfile);
            source_.Locate(finding);
            return finding;
        }
        return source_.NotDeclaredAsTheEncoders(index, declared);
    }

    void NoteOctal(const Reading& reading) {
        // An octal spelling is only a note, so it never makes Clean false.
        if (reading.finding.number.octal) {
            Finding note = reading.finding;
            note.problem = Problem::Octal;
            check_.notes.push_back(std::move(note));
        }
    }

    void ReportMissingObject(std::uint16_t index) {
        Finding finding{};
        finding.problem = Problem::ObjectMissing;
        // The finding is addressed to the whole object, without a sub-index, before Locate places
        // it in the source.
        finding.address = {index, std::nullopt};
        source_.Locate(finding);
        Report(std::move(finding));
    }

    ObjectSource& source_;
    ConfigurationCheck& check_;
    std::optional<std::uint16_t> profile_; // from the device type, where the source has it
    std::set<std::uint16_t> reportedForeign_;
};

} // namespace

void CheckEncoderObjects(ObjectSource& source, ConfigurationCheck& check) {
    Checker checker(source, check);
    // The Checker's constructor has already read 0x1000, before this and every other read.
    check.identity = ReadIdentity(source);
    const std::span<const EncoderBlock> blocks = EncoderBlocks();
    // The blocks fill the signatures in order, block i into slot i.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        check.signatures[i] = checker.CheckBlock(blocks[i]);
    }
    checker.CheckAcrossObjects(check.signatures);
    // Every block being absent or foreign means the source holds nothing of the encoder; NoEncoder
    // looks for this finding.
    if (std::all_of(check.signatures.begin(), check.signatures.end(),
                    [](const SignatureCheck& signature) {
                        return signature.absent || signature.foreign;
                    })) {
        Finding finding{};
        finding.problem = Problem::NoEncoderObject;
        checker.Report(std::move(finding));
    }
}

} // namespace tessarel::check
