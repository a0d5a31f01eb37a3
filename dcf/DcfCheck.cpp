#include "dcf/DcfCheck.h"

#include "ini/AsciiText.h"
#include "ini/IniText.h"
#include "signature/Crc16.h"
#include "signature/SignatureRecord.h"

#include <algorithm>

namespace tessarel::dcf {
namespace {

using Problem = Finding::Problem;

constexpr std::string_view kCommissioning = "DeviceComissioning";

bool FitsIn(std::int64_t value, std::size_t bytes) {
    return value >= 0 && static_cast<std::uint64_t>(value) < (std::uint64_t{1} << (8 * bytes));
}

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

// A value read from a sub-index section; when it is no number, finding says why.
struct Reading {
    bool read = false;
    Finding finding;

    std::int64_t Value() const { return finding.number.value; }
};

class Reader {
public:
    Reader(std::string_view text, std::optional<std::int64_t> nodeId,
           std::vector<Finding>& findings)
        : text_(text), sections_(text), nodeId_(nodeId), findings_(findings) {}

    const DcfSections& Sections() const { return sections_; }

    void Report(Finding finding) { findings_.push_back(std::move(finding)); }

    // ParameterValue, else DefaultValue, of the address's section.
    Reading Read(const ObjectAddress& address, std::string_view parameter,
                 std::string_view accepted) const {
        Reading reading;
        reading.finding = {Problem::NoSection,   address, std::string(parameter), {}, {}, {},
                           std::string(accepted)};
        Finding& finding = reading.finding;
        const std::optional<std::string_view> section = sections_.NameOf(address);
        if (!section) {
            finding.section = UsualSectionName(address);
            return reading;
        }
        finding.section = *section;
        std::optional<std::string_view> value = FindIniValue(text_, *section, "ParameterValue");
        if (!value) {
            value = FindIniValue(text_, *section, "DefaultValue");
        }
        if (!value) {
            finding.problem = Problem::NoValue;
            return reading;
        }
        finding.text = *value;
        finding.number = ParseDcfNumber(*value, nodeId_);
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
        if (!IsAccepted(rule, value)) {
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
            }
            if (!FitsIn(entry.Value(), 4)) {
                complete = false;
                continue;
            }
            mapping.push_back(static_cast<std::uint32_t>(entry.Value()));
        }
        return complete ? std::optional(std::move(mapping)) : std::nullopt;
    }

    StoredSignature ReadStored(const ObjectAddress& address) const {
        StoredSignature stored;
        const std::optional<std::string_view> section = sections_.NameOf(address);
        if (!section) {
            return stored;
        }
        stored.section = *section;
        const Reading reading = Read(address, "", "");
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
        check.stored = ReadStored(block.signature);
        const bool holdsConfiguration = sections_.HoldsObject(block.configuration);
        const bool holdsMapping = block.mapping != 0 && sections_.HoldsObject(block.mapping);
        if (!holdsConfiguration && !holdsMapping) {
            check.absent = true;
            return check;
        }
        const std::size_t firstFinding = findings_.size();
        const std::span<const FieldRule> rules = FieldsOfPage(block.page);
        std::array<std::int64_t, kMaxFieldsPerPage> values{};
        bool complete = holdsConfiguration;
        if (holdsConfiguration) {
            for (std::size_t i = 0; i < rules.size(); ++i) {
                const EncoderParameter& parameter = block.Parameters()[i];
                const std::optional<std::int64_t> value =
                    ReadField(rules[i], {block.configuration, parameter.subIndex}, parameter.name);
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
        check.overRefusedValues = std::any_of(
            findings_.begin() + static_cast<std::ptrdiff_t>(firstFinding), findings_.end(),
            [](const Finding& finding) { return finding.problem == Problem::Refused; });
        SignatureRecord record{};
        const std::span<const std::int64_t> fieldValues = std::span(values).first(rules.size());
        const std::size_t length =
            mapping ? BuildSignatureRecord(block.page, fieldValues, *mapping, record)
                    : BuildSignatureRecord(block.page, fieldValues, record);
        check.computed = ComputeCrc16(std::span(record).first(length));
        return check;
    }

private:
    void ReportMissingObject(std::uint16_t index) {
        Finding finding{};
        finding.problem = Problem::ObjectMissing;
        finding.address = {index, std::nullopt};
        finding.section = UsualSectionName(finding.address);
        Report(std::move(finding));
    }

    std::string_view text_;
    DcfSections sections_;
    std::optional<std::int64_t> nodeId_;
    std::vector<Finding>& findings_;
};

// The node ID that $NODEID stands for: the command line's, else the file's.
std::optional<std::int64_t> ResolveNodeId(std::string_view text, std::optional<std::int64_t> given,
                                          std::vector<Finding>& findings) {
    const std::optional<std::string_view> found = FindIniValue(text, kCommissioning, "NodeID");
    if (!found) {
        return given;
    }
    Finding finding{};
    finding.parameter = "NodeID";
    finding.section = kCommissioning;
    finding.text = *found;
    finding.number = ParseDcfNumber(*found, std::nullopt);
    finding.accepted = std::to_string(kLowestNodeId) + " to " + std::to_string(kHighestNodeId);
    const std::int64_t value = finding.number.value;
    if (finding.number.status != DcfNumber::Status::Read || value < kLowestNodeId ||
        value > kHighestNodeId) {
        finding.problem = Problem::BadNodeId;
        findings.push_back(std::move(finding));
        return given;
    }
    if (given && *given != value) {
        finding.problem = Problem::NodeIdConflict;
        finding.accepted = std::to_string(*given);
        findings.push_back(std::move(finding));
        return given;
    }
    return value;
}

} // namespace

bool DcfCheck::Clean() const {
    return findings.empty() &&
           std::all_of(signatures.begin(), signatures.end(), [](const SignatureCheck& signature) {
               return signature.absent || signature.Matches();
           });
}

DcfCheck CheckDcf(std::string_view text, std::optional<std::int64_t> nodeId) {
    DcfCheck check;
    check.nodeId = ResolveNodeId(text, nodeId, check.findings);
    Reader reader(text, check.nodeId, check.findings);
    for (const ObjectAddress& address : reader.Sections().Repeated()) {
        if (IsEncoderObject(address.index)) {
            Finding finding{};
            finding.problem = Problem::Repeated;
            finding.address = address;
            finding.section = *reader.Sections().NameOf(address);
            reader.Report(std::move(finding));
        }
    }
    const std::span<const EncoderBlock> blocks = EncoderBlocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        check.signatures[i] = reader.CheckBlock(blocks[i]);
    }
    if (std::all_of(check.signatures.begin(), check.signatures.end(),
                    [](const SignatureCheck& signature) { return signature.absent; })) {
        Finding finding{};
        finding.problem = Problem::NoEncoderObject;
        reader.Report(std::move(finding));
    }
    return check;
}

} // namespace tessarel::dcf
