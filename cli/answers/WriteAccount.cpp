/*
 * Turns a plan of device writes, and what became of each, into text for people and a JSON array
 * for tools. ValueText picks how many hex digits a value gets from the write's purpose, and every
 * other function here formats values through it, so the plan, the outcome lines and the JSON show
 * a value alike. PlannedWriteText needs the whole plan to tell the second of two writes to the
 * same entry from the first, while OutcomeText marks the first write of such a pair itself.
 * WritesSummary counts outcomes by state, and ValidFlagLeftSet walks them in order up to the valid
 * flag.
 */
#include "cli/answers/WriteAccount.h"

#include "check/EncoderObjects.h"
#include "encoding/AsciiText.h"

#include <algorithm>
#include <vector>

namespace tessarel::cli {
namespace {

using device::DeviceWrite;
using device::WriteOutcome;
using device::WritePurpose;
using device::WriteState;

// A value as the plan shows it: a signature in four digits, the flag in two, the save
// command in eight; a configuration value as a finding shows it.
std::string ValueText(const DeviceWrite& write, std::uint64_t value) {
    // The digit count is twice the write's width, so a width of 2 gives four digits and a width of
    // 4 gives eight.
    switch (write.purpose) {
    case WritePurpose::Signature:
    case WritePurpose::ValidFlag:
    case WritePurpose::Save:
        return HexText(value, static_cast<int>(2 * write.width));
    // These purposes fall through to HexText with no digit count.
    case WritePurpose::Configuration:
    case WritePurpose::SrdoInvalid:
    case WritePurpose::MappingCleared:
        break;
    }
    return HexText(value);
}

// A held value that is empty shows as "nothing readable" rather than as a number.
std::string HeldText(const DeviceWrite& write) {
    return "device holds " +
           (write.held ? ValueText(write, *write.held) : std::string("nothing readable"));
}

std::string SrdoText(std::uint16_t index) {
    // Numbers an SRDO from 1 by its offset from the first index of its range. An index at or past
    // kFirstSrdoMapping counts from there, and any other index counts from
    // kFirstSrdoCommunication, so kFirstSrdoCommunication + 2 gives "SRDO 3".
    const std::uint16_t first = index >= check::kFirstSrdoMapping ? check::kFirstSrdoMapping
                                                                  : check::kFirstSrdoCommunication;
    return "SRDO " + std::to_string(index - first + 1);
}

std::string BytesText(const DeviceWrite& write, const std::vector<std::uint8_t>& bytes) {
    std::uint64_t value = 0;
    // The bytes are read little-endian: the loop starts at the last of the first eight and shifts
    // each earlier byte in below it, so {0x21, 0x01} gives 0x0121. Bytes past the eighth are left
    // out, and no bytes give 0.
    for (std::size_t i = std::min<std::size_t>(bytes.size(), 8); i-- > 0;) {
        value = value << 8 | bytes[i];
    }
    return ValueText(write, value);
}

// An enum value outside the switch yields an empty name.
std::string_view PurposeName(WritePurpose purpose) {
    switch (purpose) {
    case WritePurpose::Configuration:
        return "configuration";
    case WritePurpose::SrdoInvalid:
        return "srdo-off";
    case WritePurpose::MappingCleared:
        return "mapping-cleared";
    case WritePurpose::Signature:
        return "signature";
    case WritePurpose::ValidFlag:
        return "valid-flag";
    case WritePurpose::Save:
        return "save";
    }
    return {};
}

std::string_view StateName(WriteState state) {
    switch (state) {
    case WriteState::Written:
        return "written";
    case WriteState::ReadBackFailed:
        return "read-back-failed";
    case WriteState::ReadBackDiffers:
        return "read-back-differs";
    case WriteState::MayHaveBeenWritten:
        return "may-have-been-written";
    case WriteState::NotWritten:
        return "not-written";
    }
    return {};
}

} // namespace

std::string WriteTarget(const DeviceWrite& write) {
    std::string target = HexText(write.index, 4);
    // Every purpose except ValidFlag adds its sub index.
    if (write.purpose != WritePurpose::ValidFlag) {
        target += " sub " + std::to_string(write.subIndex);
    }
    return target;
}

// SrdoInvalid and MappingCleared say why they come first, Save shows a fixed label, and the other
// purposes look back through plan for an earlier write to the same entry.
std::string PlannedWriteText(const DeviceWrite& write, std::span<const DeviceWrite> plan) {
    std::string text = WriteTarget(write) + " = " + ValueText(write, write.value) + " (";
    switch (write.purpose) {
    case WritePurpose::SrdoInvalid:
        return text + HeldText(write) + "; " + SrdoText(write.index) + " off while it changes)";
    case WritePurpose::MappingCleared:
        return text + HeldText(write) + "; no entries while they change)";
    case WritePurpose::Save:
        return text + "\"save\")";
    case WritePurpose::Configuration:
    case WritePurpose::Signature:
    case WritePurpose::ValidFlag:
        break;
    }
    // The search compares addresses, so write must be an element of plan itself, not a copy.
    // find_if returns the earliest entry before write with the same index and sub index.
    const auto before = std::find_if(plan.begin(), plan.end(), [&](const DeviceWrite& earlier) {
        return &earlier < &write && earlier.index == write.index &&
               earlier.subIndex == write.subIndex;
    });
    // A value that follows an SrdoInvalid or MappingCleared write to its own entry is the second
    // of a pair, so it says what it restores instead of what the device held.
    if (before != plan.end() && before->purpose == WritePurpose::SrdoInvalid) {
        return text + SrdoText(write.index) + " on again after its values)";
    }
    if (before != plan.end() && before->purpose == WritePurpose::MappingCleared) {
        return text + "counted again after its entries)";
    }
    // With no earlier write to the entry, or an earlier one of another purpose, the line shows
    // what the device held.
    return text + HeldText(write) + ")";
}

std::string OutcomeText(const WriteOutcome& outcome) {
    std::string target = WriteTarget(outcome.write);
    // A value written twice says which of the two this was.
    if (outcome.write.purpose == WritePurpose::SrdoInvalid) {
        target += " (" + SrdoText(outcome.write.index) + " off)";
    } else if (outcome.write.purpose == WritePurpose::MappingCleared) {
        target += " (no entries)";
    }
    switch (outcome.state) {
    case WriteState::Written:
        // "read back" is said only where the write's ReadBack() is true.
        return target + (outcome.write.ReadBack() ? " written and read back" : " written");
    case WriteState::ReadBackDiffers:
        return target + " written (the node confirmed it), but read back " +
               BytesText(outcome.write, outcome.readBack);
    case WriteState::ReadBackFailed:
        return target + " written (the node confirmed it), but not read back: " + outcome.why;
    case WriteState::MayHaveBeenWritten:
        return target + " may have been written: " + outcome.why;
    case WriteState::NotWritten:
        break;
    }
    // NotWritten, and any state outside the switch, ends here. An empty why adds no colon.
    return target + " not written" + (outcome.why.empty() ? "" : ": " + outcome.why);
}

std::string WritesSummary(const device::WritesDone& done) {
    const std::size_t planned = done.outcomes.size();
    const std::size_t notWritten = done.Count(WriteState::NotWritten);
    // Every outcome being NotWritten, an empty plan included (0 of 0), gives the short message.
    if (notWritten == planned) {
        return "nothing was written";
    }
    // The table fixes the order of the parts, and states with a count of 0 are left out. For
    // example, 1 Written and 2 NotWritten give "of the 3 planned writes: 1 written, 2 not
    // written".
    const std::pair<WriteState, const char*> kinds[] = {
        {WriteState::Written, " written"},
        {WriteState::ReadBackDiffers, " confirmed but read back otherwise"},
        {WriteState::ReadBackFailed, " confirmed but not read back"},
        {WriteState::MayHaveBeenWritten, " may have been written"},
        {WriteState::NotWritten, " not written"},
    };
    std::string summary = "of the " + std::to_string(planned) + " planned writes:";
    bool first = true;
    for (const auto& [state, text] : kinds) {
        if (const std::size_t count = done.Count(state); count > 0) {
            summary += (first ? " " : ", ") + std::to_string(count) + text;
            first = false;
        }
    }
    return summary;
}

bool ValidFlagLeftSet(const device::WritesDone& done) {
    // Once every write before the flag is done, the flag held fits what the node holds.
    bool changed = false;
    bool whole = true;
    for (const WriteOutcome& outcome : done.outcomes) {
        if (outcome.write.purpose == WritePurpose::ValidFlag) {
            // True only when some write before the flag was attempted, not all of them ended
            // Written, the flag's own write did not end Written, and the device held kValidFlag.
            // For example, Written, then NotWritten, then the flag NotWritten while holding
            // kValidFlag gives true. A plan without a flag gives false.
            return changed && !whole && outcome.state != WriteState::Written &&
                   outcome.write.held == device::kValidFlag;
        }
        // Only outcomes ahead of the first ValidFlag reach these two lines.
        changed = changed || outcome.state != WriteState::NotWritten;
        whole = whole && outcome.state == WriteState::Written;
    }
    return false;
}

// Writes one object per outcome, in the order of done.outcomes. Unlike WriteTarget, subIndex is
// given for the valid flag too. held, why and readBack are null where there is nothing to show.
void WriteJsonWrites(JsonWriter& json, const device::WritesDone& done) {
    json.BeginArray();
    for (const WriteOutcome& outcome : done.outcomes) {
        const DeviceWrite& write = outcome.write;
        json.BeginObject();
        json.Key("index").String(HexText(write.index, 4));
        json.Key("subIndex").Number(write.subIndex);
        json.Key("value").String(ValueText(write, write.value));
        json.Key("held");
        if (write.held) {
            json.String(ValueText(write, *write.held));
        } else {
            json.Null();
        }
        json.Key("purpose").String(PurposeName(write.purpose));
        json.Key("state").String(StateName(outcome.state));
        json.Key("why");
        if (outcome.why.empty()) {
            json.Null();
        } else {
            json.String(outcome.why);
        }
        json.Key("readBack");
        // Read-back bytes are shown only for ReadBackDiffers.
        if (outcome.state == WriteState::ReadBackDiffers) {
            json.String(BytesText(write, outcome.readBack));
        } else {
            json.Null();
        }
        json.EndObject();
    }
    json.EndArray();
}

} // namespace tessarel::cli
