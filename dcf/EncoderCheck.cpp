/*
 * Checks each encoder block's objects in a configuration file and computes the signature their
 * values give. CheckEncoderObjects runs one Checker over every block in EncoderBlocks order. The
 * device profile, read once at construction, and the set of indices already reported as foreign
 * are therefore shared by all blocks. For each block, CheckBlock decides whether the block is
 * present and really the encoder's, reads the stored signature, and then reads the configuration
 * fields and the mapping. Reads report each problem as a finding, record each value, and note
 * octal numbers. A signature is computed only when every value was read and fits its place in the
 * record, even when some were refused.
 */
#include "dcf/ObjectSource.h"
#include "encoding/AsciiText.h"
#include "signature/SignatureRecord.h"

#include <algorithm>
#include <set>

namespace tessarel::dcf {
namespace {

using Problem = Finding::Problem;

// "every value" says more with the bounds beside it when a value may lie beyond them.
std::string AcceptedText(const FieldRule& rule) {
    // Example: a one-byte field accepting 0 to 0xFF in steps of 1 gets " from 0 to " and its
    // maximum appended. A field whose maximum is below its width's largest value, or whose step is
    // not 1, keeps the description alone.
    std::string text(rule.accepted.description);
    const AcceptedValues& accepted = rule.accepted;
    if (accepted.step == 1 && accepted.minimum == 0 && FitsIn(accepted.maximum, rule.recordWidth) &&
        !FitsIn(accepted.maximum + 1, rule.recordWidth)) {
        text += " from 0 to " + HexText(static_cast<std::uint64_t>(accepted.maximum));
    }
    return text;
}

class Checker {
public:
    // The device type is read straight from the source, not through Read, so it is not recorded in
    // check_.values. Its low 16 bits are kept as the profile, so 0x00010192 gives 0x0192. Without
    // a readable 0x1000, profile_ stays empty, and no object is judged foreign by profile.
    Checker(ObjectSource& source, DcfCheck& check) : source_(source), check_(check) {
        const Reading deviceType = source_.Read({0x1000, std::nullopt}, "", "");
        if (deviceType.read) {
            profile_ = static_cast<std::uint16_t>(deviceType.Value() & 0xFFFF);
        }
    }

    // Findings keep the order they are reported in, and CheckBlock relies on that to look only at
    // its own.
    void Report(Finding finding) { check_.findings.push_back(std::move(finding)); }

    Reading Read(const ObjectAddress& address, std::string_view parameter,
                 std::string_view accepted) {
        // Every value read is recorded under its address with its parameter name, refused or not;
        // a later read of the same address replaces it.
        Reading reading = source_.Read(address, parameter, accepted);
        if (reading.read) {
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
        if (IsAccepted(rule, value)) {
            NoteOctal(reading);
        } else {
            reading.finding.problem = Problem::Refused;
            Report(std::move(reading.finding));
        }
        // A refused value is still returned when it fits the record width, so the signature can be
        // computed over it. Only a value too wide for the record, or none at all, leaves the block
        // incomplete.
        return FitsIn(value, rule.recordWidth) ? std::optional(value) : std::nullopt;
    }

    // The mapping entries as found, each compared with the encoder's fixed mapping.
    std::optional<std::vector<std::uint32_t>> ReadMapping(const EncoderBlock& block) {
        const std::span<const std::uint32_t> fixed = SrdoMapping(block.page);
        // The count at sub-index 0 must equal the fixed mapping's length. A different count is
        // refused, but its entries are still read while it lies between 0 and
        // kMaxSrdoMappingEntries.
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
        // Example: with a fixed mapping of two entries and a count of 3, entries 1 and 2 are
        // compared with the fixed ones. Entry 3 is read with "none" as its accepted text and is
        // not reported again. All three go into the mapping if they read and fit four bytes.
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
            // An entry too wide for four bytes cannot be signed. The loop still goes on, so every
            // later unreadable entry is reported too.
            if (!FitsIn(entry.Value(), 4)) {
                complete = false;
                continue;
            }
            mapping.push_back(static_cast<std::uint32_t>(entry.Value()));
        }
        return complete ? std::optional(std::move(mapping)) : std::nullopt;
    }

    StoredSignature ReadStored(const ObjectAddress& address) {
        StoredSignature stored;
        const Reading reading = Read(address, "", "");
        if (!reading.read && (reading.finding.problem == Problem::NoSection ||
                              reading.finding.problem == Problem::NotGiven)) {
            return stored;
        }
        stored.section = reading.finding.section;
        if (reading.read || reading.finding.problem != Problem::NoValue) {
            stored.text = reading.finding.text;
        }
        if (reading.read && FitsIn(reading.Value(), 2)) {
            stored.value = static_cast<std::uint16_t>(reading.Value());
        }
        return stored;
    }

    SignatureCheck CheckBlock(const EncoderBlock& block) {
        SignatureCheck check;
        check.block = &block;
        const std::span<const FieldRule> rules = FieldsOfPage(block.page);
        // Presence is judged by the configuration object at its first field's sub-index and by the
        // mapping's sub-index 0. With neither, the block is absent, and nothing is read or
        // reported.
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
                // Each foreign index is reported once across all blocks, but every block that uses
                // it is marked foreign and left unsigned.
                if (reportedForeign_.insert(index).second) {
                    Report(std::move(*foreign));
                }
            }
        }
        if (check.foreign) {
            return check;
        }
        check.stored = ReadStored(block.signature);
        // Findings from here on belong to this block, and overRefusedValues looks only at them.
        const std::size_t firstFinding = check_.findings.size();
        std::array<std::int64_t, kMaxFieldsPerPage> values{};
        bool complete = holdsConfiguration;
        if (holdsConfiguration) {
            for (std::size_t i = 0; i < rules.size(); ++i) {
                const std::optional<std::int64_t> value =
                    ReadField(rules[i], {block.configuration, rules[i].subIndex}, rules[i].name);
                complete = complete && value.has_value();
                // An unread field is left 0 but clears complete, so it never reaches SignRecord.
                values[i] = value.value_or(0);
            }
        } else {
            // With only the mapping held, the configuration object is reported missing, and the
            // block gets no signature.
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
        // The signature is computed over refused values as well, and this flag tells the caller it
        // was.
        check.overRefusedValues =
            std::any_of(check_.findings.begin() + static_cast<std::ptrdiff_t>(firstFinding),
                        check_.findings.end(),
                        [](const Finding& finding) { return finding.problem == Problem::Refused; });
        const std::span<const std::int64_t> fieldValues = std::span(values).first(rules.size());
        // Blocks with a mapping object sign its entries along with the fields; the others sign the
        // fields alone.
        check.computed = (mapping ? SignRecord(block.page, fieldValues, *mapping)
                                  : SignRecord(block.page, fieldValues))
                             .signature;
        return check;
    }

private:
    // Each of the block's objects with its sub-indices as the encoder declares them.
    static std::vector<std::pair<std::uint16_t, std::vector<Declared>>>
    Declarations(const EncoderBlock& block) {
        // The order is configuration, then the mapping where the block has one, then the signature
        // object; NotTheEncoders checks each at its first declared sub-index. Widths are the bytes
        // each value takes in the record: 1 for the count, 4 per mapping entry and 2 for the
        // signature.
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
                                          const std::vector<Declared>& declared) {
        // An object the file lacks cannot be another device's.
        if (!source_.HoldsObject({index, declared.front().subIndex})) {
            return std::nullopt;
        }
        // A profile object counts as foreign only when the device type was readable and names
        // another profile. Otherwise the source compares the file's own declarations.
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
        // Octal is noted only for accepted values, and notes are kept apart from findings.
        if (reading.finding.number.octal) {
            Finding note = reading.finding;
            note.problem = Problem::Octal;
            check_.notes.push_back(std::move(note));
        }
    }

    void ReportMissingObject(std::uint16_t index) {
        Finding finding{};
        finding.problem = Problem::ObjectMissing;
        // Reported for the whole object, without a sub-index.
        finding.address = {index, std::nullopt};
        source_.Locate(finding);
        Report(std::move(finding));
    }

    ObjectSource& source_;
    DcfCheck& check_;
    std::optional<std::uint16_t> profile_; // from the device type, where the source has it
    std::set<std::uint16_t> reportedForeign_;
};

} // namespace

void CheckEncoderObjects(ObjectSource& source, DcfCheck& check) {
    Checker checker(source, check);
    const std::span<const EncoderBlock> blocks = EncoderBlocks();
    // check.signatures must hold at least as many entries as EncoderBlocks, and entry i receives
    // block i's result.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        check.signatures[i] = checker.CheckBlock(blocks[i]);
    }
    // When no block is both present and the encoder's, one NoEncoderObject finding is added,
    // besides any foreign findings already reported.
    if (std::all_of(check.signatures.begin(), check.signatures.end(),
                    [](const SignatureCheck& signature) {
                        return signature.absent || signature.foreign;
                    })) {
        Finding finding{};
        finding.problem = Problem::NoEncoderObject;
        checker.Report(std::move(finding));
    }
}

} // namespace tessarel::dcf
