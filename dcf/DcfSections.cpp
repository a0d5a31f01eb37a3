#include "dcf/DcfSections.h"

#include "ini/AsciiText.h"
#include "ini/IniText.h"

#include <algorithm>

namespace tessarel::dcf {
namespace {

std::optional<unsigned> HexValue(std::string_view digits, unsigned maximum) {
    if (digits.empty()) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : digits) {
        const int digit = DigitValue(static_cast<unsigned char>(c));
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<unsigned>(digit);
        if (value > maximum) {
            return std::nullopt;
        }
    }
    return value;
}

} // namespace

std::optional<ObjectAddress> ParseSectionName(std::string_view name) {
    constexpr std::size_t kIndexDigits = 4;
    if (name.size() < kIndexDigits) {
        return std::nullopt;
    }
    const std::optional<unsigned> index = HexValue(name.substr(0, kIndexDigits), 0xFFFF);
    if (!index) {
        return std::nullopt;
    }
    ObjectAddress address{static_cast<std::uint16_t>(*index), std::nullopt};
    if (name.size() == kIndexDigits) {
        return address;
    }
    if (!EqualIgnoringAsciiCase(name.substr(kIndexDigits, 3), "sub")) {
        return std::nullopt;
    }
    const std::optional<unsigned> subIndex = HexValue(name.substr(kIndexDigits + 3), 0xFF);
    if (!subIndex) {
        return std::nullopt;
    }
    address.subIndex = static_cast<std::uint8_t>(*subIndex);
    return address;
}

std::string UsualSectionName(const ObjectAddress& address) {
    std::string name;
    AppendHexDigits(name, address.index, 4);
    if (address.subIndex) {
        name += "sub";
        AppendHexDigits(name, *address.subIndex);
    }
    return name;
}

DcfSections::DcfSections(std::string_view text) {
    for (const std::string_view name : IniSectionNames(text)) {
        const std::optional<ObjectAddress> address = ParseSectionName(name);
        if (!address) {
            continue;
        }
        objects_.insert(address->index);
        // The INI reader sees only the first of two sections, whatever their spelling; the
        // second is a finding, not something to pass over.
        const bool added = names_.emplace(*address, name).second;
        if (!added && std::find(repeated_.begin(), repeated_.end(), *address) == repeated_.end()) {
            repeated_.push_back(*address);
        }
    }
}

std::optional<std::string_view> DcfSections::NameOf(const ObjectAddress& address) const {
    const auto place = names_.find(address);
    if (place == names_.end()) {
        return std::nullopt;
    }
    return place->second;
}

} // namespace tessarel::dcf
