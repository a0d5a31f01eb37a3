/*
 * Checks a device configuration file's text. It splits the text into sections and resolves the
 * node ID, then reports lines other readers would read otherwise and repeated sections of encoder
 * objects. It then checks the encoder objects through a DcfObjectSource and notes whether the
 * configuration is valid. Node-ID findings go to the front of the list, and only where some value
 * used $NODEID while no node ID came from the command line.
 */
#include "dcf/DcfCheck.h"

#include "dcf/DcfObjectSource.h"
#include "dcf/DcfSections.h"
#include "dcf/NodeIdReading.h"

namespace tessarel::dcf {
namespace {

using Problem = check::Finding::Problem;

// Lines other readers take otherwise, each kind on its first line.
void ReportUnclearLines(const DcfSections& sections, std::vector<check::Finding>& findings) {
    constexpr std::pair<UnclearLines::Kind, Problem> kKinds[] = {
        {UnclearLines::NoKey, Problem::NoKeyLine},
        {UnclearLines::CarriageReturn, Problem::LoneCarriageReturn},
        {UnclearLines::NameReadOtherwise, Problem::NameReadOtherwise}};
    for (const auto& [kind, problem] : kKinds) {
        const UnclearLines& lines = sections.Unclear(kind);
        // One finding per kind, placed at its first line and carrying the count of like lines,
        // instead of one finding per line.
        if (lines.count > 0) {
            findings.push_back(
                {.problem = problem, .line = lines.firstLine, .linesAlike = lines.count});
        }
    }
}

} // namespace

check::ConfigurationCheck CheckDcf(std::string_view text, std::optional<std::int64_t> nodeId) {
    check::ConfigurationCheck check;
    const DcfSections sections(text);
    NodeIdReading node = ResolveNodeId(sections, nodeId, check);
    ReportUnclearLines(sections, check.findings);
    // Built after ResolveNodeId, with the node ID that check holds by then.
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
    check::NoteConfigurationValid(source, check, "sign leaves it as it is");
    if (source.UsedNodeId() && !nodeId) {
        // The bad reading, where there is one, goes ahead of the other node-ID findings, and all
        // of them ahead of every other finding.
        if (node.bad) {
            node.twoWays.insert(node.twoWays.begin(), std::move(*node.bad));
        }
        check.findings.insert(check.findings.begin(), node.twoWays.begin(), node.twoWays.end());
    }
    return check;
}

} // namespace tessarel::dcf
