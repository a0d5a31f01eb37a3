/*
 * Turns a configuration to store into an ordered list of device writes. Planner sorts the values
 * and notes each SRDO with a differing value. It then turns the direction of each such SRDO off,
 * writes their communication values and mappings, writes every other differing value, and switches
 * each direction back on. PlanWrites then adds differing signatures, the valid flag and the save
 * command, in that order.
 */
#include "device/WritePlan.h"

#include "check/EncoderObjects.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace tessarel::device {
namespace {

using check::kFirstSrdoCommunication;
using check::kFirstSrdoMapping;
using check::kHighestSrdo;

// Both ranges are half-open: kHighestSrdo objects from the first index.
constexpr bool IsSrdoCommunication(std::uint16_t index) {
    return index >= kFirstSrdoCommunication && index < kFirstSrdoCommunication + kHighestSrdo;
}

constexpr bool IsSrdoMapping(std::uint16_t index) {
    return index >= kFirstSrdoMapping && index < kFirstSrdoMapping + kHighestSrdo;
}

// The communication object of the SRDO that the object belongs to; 0 for any other.
constexpr std::uint16_t SrdoCommunicationOf(std::uint16_t index) {
    if (IsSrdoCommunication(index)) {
        return index;
    }
    if (IsSrdoMapping(index)) {
        // A mapping object maps to the communication object at the same offset; MappingOf goes the
        // other way.
        return static_cast<std::uint16_t>(index - kFirstSrdoMapping + kFirstSrdoCommunication);
    }
    return 0;
}

constexpr std::uint16_t MappingOf(std::uint16_t communication) {
    return static_cast<std::uint16_t>(communication - kFirstSrdoCommunication + kFirstSrdoMapping);
}

// A configuration write sends the planned value. Other purposes send written instead (0 to switch
// off or clear), keeping held as what the device has now.
DeviceWrite Write(const ConfigurationValue& value,
                  WritePurpose purpose = WritePurpose::Configuration, std::uint32_t written = 0) {
    return {
        value.index, value.subIndex, purpose == WritePurpose::Configuration ? value.value : written,
        value.width, value.held,     purpose};
}

class Planner {
public:
    // Sorting by index, then sub-index, makes every pass below write in that order. values_ is a
    // copy, so the caller's list is left as it was.
    explicit Planner(const ConfigurationToStore& configuration) : values_(configuration.values) {
        std::sort(values_.begin(), values_.end(), [](const auto& a, const auto& b) {
            return std::tie(a.index, a.subIndex) < std::tie(b.index, b.subIndex);
        });
        for (const ConfigurationValue& value : values_) {
            // A std::set, so each SRDO appears once and the passes go through them in ascending
            // index.
            const std::uint16_t srdo = SrdoCommunicationOf(value.index);
            if (srdo != 0 && value.Differs()) {
                changing_.insert(srdo);
            }
        }
    }

    std::vector<DeviceWrite> Plan() {
        // No moment holds two SRDOs in use on one identifier: every one that changes is
        // off before any of them takes its new values.
        for (const std::uint16_t srdo : changing_) {
            const ConfigurationValue* direction = Find(srdo, kSrdoDirectionSubIndex);
            // A direction already held at 0 or absent from the values gets no off write.
            if (direction && direction->held != 0) {
                writes_.push_back(Write(*direction, WritePurpose::SrdoInvalid, 0));
            }
        }
        for (const std::uint16_t srdo : changing_) {
            // The direction is left out here because it is written last.
            WriteDiffering(srdo, [](const ConfigurationValue& value) {
                return value.subIndex != kSrdoDirectionSubIndex;
            });
            WriteMapping(MappingOf(srdo));
        }
        for (const ConfigurationValue& value : values_) {
            // Values inside SRDO objects are skipped; only the passes above write them.
            if (SrdoCommunicationOf(value.index) == 0 && value.Differs()) {
                writes_.push_back(Write(value));
            }
        }
        for (const std::uint16_t srdo : changing_) {
            const ConfigurationValue* direction = Find(srdo, kSrdoDirectionSubIndex);
            // Off above, or off before: either way it is switched on last.
            if (direction && direction->value != 0) {
                writes_.push_back(Write(*direction));
            }
        }
        // Moves writes_ out, so a Planner plans only once.
        return std::move(writes_);
    }

private:
    // A linear search; nullptr when the configuration has no such value.
    const ConfigurationValue* Find(std::uint16_t index, std::uint8_t subIndex) const {
        const auto found = std::find_if(values_.begin(), values_.end(), [&](const auto& value) {
            return value.index == index && value.subIndex == subIndex;
        });
        return found == values_.end() ? nullptr : &*found;
    }

    template <typename Which> void WriteDiffering(std::uint16_t index, Which which) {
        for (const ConfigurationValue& value : values_) {
            if (value.index == index && which(value) && value.Differs()) {
                writes_.push_back(Write(value));
            }
        }
    }

    // A device takes new entries only while the mapping counts none.
    void WriteMapping(std::uint16_t mapping) {
        // An unchanged mapping is not rewritten at all.
        const bool differs = std::any_of(values_.begin(), values_.end(), [&](const auto& value) {
            return value.index == mapping && value.Differs();
        });
        if (!differs) {
            return;
        }
        // Suppose the count is held at 2, the target is 3 and only entry 3 differs. The writes are
        // then count 0, entry 3, count 3; entries 1 and 2 are not rewritten.
        const ConfigurationValue* count = Find(mapping, 0);
        if (count && count->held != 0) {
            writes_.push_back(Write(*count, WritePurpose::MappingCleared, 0));
        }
        WriteDiffering(mapping,
                       [](const ConfigurationValue& value) { return value.subIndex != 0; });
        if (count && count->value != 0) {
            writes_.push_back(Write(*count));
        }
    }

    std::vector<ConfigurationValue> values_;
    std::set<std::uint16_t> changing_; // the SRDOs whose values differ, by communication object
    std::vector<DeviceWrite> writes_;
};

} // namespace

std::vector<DeviceWrite> PlanWrites(const ConfigurationToStore& configuration) {
    std::vector<DeviceWrite> writes = Planner(configuration).Plan();
    for (const SignatureToStore& signature : configuration.signatures) {
        // A signature is written only when the computed value differs from the one held, always as
        // 2 bytes.
        if (signature.held != signature.computed) {
            writes.push_back({signature.index, signature.subIndex, signature.computed, 2,
                              signature.held, WritePurpose::Signature});
        }
    }
    // A device may clear the flag when its configuration changes, so it is set again
    // after every value written.
    if (!writes.empty() || configuration.validFlag != kValidFlag) {
        writes.push_back(
            {kValidFlagIndex, 0, kValidFlag, 1, configuration.validFlag, WritePurpose::ValidFlag});
    }
    // Save goes last, after the flag; it has no held value to compare.
    if (configuration.save) {
        writes.push_back({kStoreIndex, 1, kSaveCommand, 4, std::nullopt, WritePurpose::Save});
    }
    return writes;
}

} // namespace tessarel::device
