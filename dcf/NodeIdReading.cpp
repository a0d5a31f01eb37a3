/*
 * Finds the node ID that $NODEID stands for in the commissioning section under either spelling,
 * and records every way a reader could take another one. ResolveNodeId picks the section and key,
 * lets ReportTwoWays collect repeated sections, repeated NodeID keys and differing values between
 * spellings into reading.twoWays, and then checks the value. A command-line ID always wins and
 * only earns a note where the file differs. Without one, a valid file value goes into check.nodeId
 * and an invalid one into reading.bad.
 */
#include "dcf/NodeIdReading.h"

#include "dcf/DcfNumber.h"
#include "encoding/AsciiText.h"

namespace tessarel::dcf {
namespace {

using Problem = check::Finding::Problem;

// The standard's spelling first, then the one some tools write.
constexpr std::string_view kCommissioningSections[] = {"DeviceComissioning", "DeviceCommissioning"};

// Where the first text reads as a number, both must read and be equal, so two spellings of one
// number match; otherwise the trimmed texts are compared as they stand.
bool SameNodeId(std::string_view a, std::string_view b) {
    const check::ValueNumber first = ParseDcfNumber(a, std::nullopt);
    const check::ValueNumber second = ParseDcfNumber(b, std::nullopt);
    return first.status == check::ValueNumber::Status::Read
               ? second.status == check::ValueNumber::Status::Read && first.value == second.value
               : TrimBlanks(a) == TrimBlanks(b);
}

// Where another reader may take another node ID than key, which section holds: either
// spelling of the section twice, NodeID twice in it, or the other spelling with another
// NodeID.
void ReportTwoWays(const DcfSections& sections, const DcfSection* section, const DcfKey* key,
                   std::vector<check::Finding>& findings) {
    for (const std::string_view name : kCommissioningSections) {
        const DcfSection* first = sections.Named(name);
        // A repeat is looked for only where the name is found at all; the finding gives the first
        // section's line and the repeat's.
        if (const DcfSection* again = first ? sections.RepeatNamed(name) : nullptr) {
            findings.push_back({.problem = Problem::Repeated,
                                .parameter = "NodeID",
                                .section = std::string(first->name),
                                .line = first->line,
                                .otherLine = again->line});
        }
    }
    // Without a NodeID key only section repeats are reported; a key implies a section, since both
    // come from the same found section.
    if (!key) {
        return;
    }
    for (const DcfKey& again : section->keys) {
        // Only NodeID keys below the one used count, matched in any letter case; the break reports
        // just the first of them.
        if (again.line > key->line && EqualIgnoringAsciiCase(again.name, "NodeID")) {
            findings.push_back({.problem = Problem::RepeatedKey,
                                .parameter = "NodeID",
                                .section = std::string(section->name),
                                .text = std::string(again.value),
                                .key = std::string(again.name),
                                .line = again.line,
                                .otherLine = key->line});
            break;
        }
    }
    for (const std::string_view name : kCommissioningSections) {
        const DcfSection* other = sections.Named(name);
        // The section already used is skipped by its line, so a spelling is never compared with
        // itself, only with the other spelling.
        const DcfKey* otherKey =
            other && other->line != section->line ? other->Key("NodeID") : nullptr;
        if (otherKey && !SameNodeId(otherKey->value, key->value)) {
            findings.push_back({.problem = Problem::TwoPlaces,
                                .parameter = "NodeID",
                                .section = std::string(other->name),
                                .text = std::string(otherKey->value),
                                .key = std::string(otherKey->name),
                                .line = otherKey->line,
                                .otherName = std::string(section->name),
                                .otherLine = key->line});
        }
    }
}

} // namespace

NodeIdReading ResolveNodeId(const DcfSections& sections, std::optional<std::int64_t> given,
                            check::ConfigurationCheck& check) {
    // The standard spelling is the default, so a section is named even when the file has neither.
    check.nodeId = given;
    check.commissioning = kCommissioningSections[0];
    const DcfSection* section = nullptr;
    const DcfKey* key = nullptr;
    for (const std::string_view name : kCommissioningSections) {
        if (const DcfSection* found = sections.Named(name)) {
            // The first section found is kept unless a later one holds NodeID. With
            // [DeviceComissioning] lacking NodeID and [DeviceCommissioning] holding it, the second
            // is used; where neither holds it, the first stays.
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
    NodeIdReading reading;
    // Reported before the early returns, so duplicates are listed whether or not NodeID exists or
    // reads.
    ReportTwoWays(sections, section, key, reading.twoWays);
    if (!key) {
        return reading;
    }
    check::Finding finding{};
    finding.parameter = "NodeID";
    finding.section = section->name;
    finding.key = "NodeID";
    finding.text = key->value;
    finding.line = key->line;
    finding.number = ParseDcfNumber(key->value, std::nullopt);
    finding.accepted = check::NodeIdRange();
    // The value is taken even when parsing failed; valid is what guards its use.
    const std::int64_t value = finding.number.value;
    const bool valid = finding.number.status == check::ValueNumber::Status::Read &&
                       value >= check::kLowestNodeId && value <= check::kHighestNodeId;
    if (given) {
        // Given 5 and a file holding 6, a NodeIdOverridden note carries 5 and check.nodeId stays
        // 5; a file holding 5 adds nothing.
        if (!valid || value != *given) {
            finding.problem = Problem::NodeIdOverridden;
            finding.givenNodeId = *given;
            check.notes.push_back(std::move(finding));
        }
        return reading;
    }
    // An invalid value leaves check.nodeId empty and is not a note; it counts only where $NODEID
    // is used.
    if (!valid) {
        finding.problem = Problem::BadNodeId;
        reading.bad = std::move(finding);
        return reading;
    }
    check.nodeId = value;
    return reading;
}

} // namespace tessarel::dcf
