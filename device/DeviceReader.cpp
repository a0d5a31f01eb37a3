#include "device/DeviceReader.h"

#include "device/SdoAbortCodes.h"
#include "encoding/AsciiText.h"

namespace tessarel::device {

std::optional<std::uint64_t> DeviceValue::Number() const {
    if (!Read() || bytes.empty() || bytes.size() > 8) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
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
    DeviceValue value;
    try {
        value.bytes = client_.Upload(index, subIndex);
    } catch (const SdoFailure& failure) {
        if (failure.GetKind() != SdoFailure::Kind::Abort) {
            throw;
        }
        value.abortCode = failure.AbortCode();
        value.abortText = HexText(failure.AbortCode(), 8);
        if (const std::string_view meaning = AbortMeaning(failure.AbortCode()); !meaning.empty()) {
            value.abortText += " (" + std::string(meaning) + ")";
        }
    }
    return values_.emplace(key, std::move(value)).first->second;
}

bool DeviceReader::HoldsObject(std::uint16_t index, std::uint8_t subIndex) {
    return Value(index, subIndex).abortCode != kAbortNoObject;
}

DeviceIdentity DeviceReader::Identity() {
    const auto part = [&](std::uint8_t subIndex) -> std::optional<std::uint32_t> {
        const std::optional<std::uint64_t> number = Value(0x1018, subIndex).Number();
        if (!number || *number > 0xFFFFFFFF) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(*number);
    };
    DeviceIdentity identity;
    identity.vendorId = part(1);
    identity.productCode = part(2);
    identity.revision = part(3);
    identity.serialNumber = part(4);
    return identity;
}

void DeviceReader::Forget(std::uint16_t index, std::uint8_t subIndex) {
    values_.erase({index, subIndex});
}

} // namespace tessarel::device
