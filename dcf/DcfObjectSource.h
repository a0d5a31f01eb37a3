#pragma once

#include "check/ObjectSource.h"
#include "dcf/DcfSections.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace tessarel::dcf {

// A device configuration file as the source of the check: each value is ParameterValue,
// else DefaultValue, of its sub-index section, or in the compact form the value under its
// sub-index in [xxxxValue], else the object's DefaultValue. What makes the file read two
// ways (a key or a section twice, a value in two places, a sub-index key that readers take
// apart differently) goes into findings as it is met.
class DcfObjectSource final : public check::ObjectSource {
public:
    DcfObjectSource(const DcfSections& sections, std::optional<std::int64_t> nodeId,
                    std::vector<check::Finding>& findings)
        : sections_(sections), nodeId_(nodeId), findings_(findings) {}

    bool HoldsObject(const check::ObjectAddress& firstRead) override {
        return sections_.HoldsObject(firstRead.index);
    }

    // Whether a value read for the encoder holds $NODEID.
    bool UsedNodeId() const { return usedNodeId_; }

    check::Reading Read(const check::ObjectAddress& address, std::string_view parameter,
                        std::string_view accepted) override;
    check::Reading ReadOtherService(const check::ObjectAddress& address, std::string_view parameter,
                                    std::string_view accepted) override;
    std::optional<check::Finding>
    NotDeclaredAsTheEncoders(std::uint16_t index,
                             const std::vector<check::Declared>& declared) override;
    void Locate(check::Finding& finding) override;
    std::vector<std::uint16_t> CobIdObjectsHeld() override;

private:
    check::Reading ReadValue(const check::ObjectAddress& address, std::string_view parameter,
                             std::string_view accepted);
    void NoteOtherReadings(const check::ObjectAddress& address, check::Reading& reading) const;
    void ReportTwoPlaces(const CompactObject& compact, const check::ObjectAddress& address,
                         std::string_view parameter, const DcfKey& read);
    void ReportRepeatedKey(const check::ObjectAddress& address, std::string_view parameter,
                           const DcfSection& section, const DcfKey& read, bool bySubIndex);
    void ReportUnclearSubIndices(const CompactObject& compact);

    const DcfSections& sections_;
    std::optional<std::int64_t> nodeId_;
    std::vector<check::Finding>& findings_;
    bool usedNodeId_ = false;
    // The findings made so far, by their line, which a second read must not repeat.
    std::set<std::pair<check::Finding::Problem, std::size_t>> reportedLines_;
};

} // namespace tessarel::dcf
