/*
 * Reads a node's sub-indices through SDO and keeps each answer in a map by index and sub-index.
 * Value answers from the map first, then asks stop, then uploads with the declared size. An abort
 * becomes a stored value with its code and text, and any other failure propagates with nothing
 * stored. HoldsObject and Forget work through the same map.
 */
#include "device/DeviceReader.h"

#include "check/EncoderObjects.h"
#include "device/SdoAbortCodes.h"
#include "encoding/AsciiText.h"

namespace tessarel::device {

std::optional<std::uint64_t> DeviceValue::Number() const {
    if (!Read() || !SizeFits() || bytes.empty() || bytes.size() > 8) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    // Bytes are taken from the last down, so the first ends lowest: {0x34, 0x12} gives 0x1234.
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = value << 8 | bytes[i];
    }
    return value;
}

const DeviceValue& DeviceReader::Value(std::uint16_t index, std::uint8_t subIndex) {
    const auto key = std::pair{index, subIndex};
    if (const auto found = values_.find(key); found != values_.end()) {
        return found->second;
    }
    // Stop is asked only before a real read; stored answers still come back after it says to stop.
    if (stop_ && stop_()) {
        throw ReadStopped();
    }
    DeviceValue value;
    value.declared = check::DeclaredSize(index, subIndex);
    try {
        value.bytes = client_.Upload(index, subIndex, value.declared);
    } catch (const SdoFailure& failure) {
        // Nothing is stored for these, so a later Value for the same sub-index asks the device
        // again.
        if (failure.GetKind() != SdoFailure::Kind::Abort) {
            throw;
        }
        value.abortCode = failure.AbortCode();
        value.abortText = HexText(failure.AbortCode(), 8);
        if (const std::string_view meaning = AbortMeaning(failure.AbortCode()); !meaning.empty()) {
            value.abortText += " (" + std::string(meaning) + ")";
        }
    }
    // References into a std::map survive later inserts, so the one returned holds until Forget
    // erases this entry.
    return values_.emplace(key, std::move(value)).first->second;
}

bool DeviceReader::HoldsObject(std::uint16_t index, std::uint8_t subIndex) {
    return Value(index, subIndex).abortCode != kAbortNoObject;
}

void DeviceReader::Forget(std::uint16_t index, std::uint8_t subIndex) {
    values_.erase({index, subIndex});
}

} // namespace tessarel::device
