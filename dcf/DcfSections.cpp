#include "dcf/DcfSections.h"

#include "dcf/DcfNumber.h"
#include "encoding/AsciiText.h"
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

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = LowerAscii(c);
    }
    return lower;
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

const DcfKey* DcfSection::Key(std::string_view name) const {
    for (const DcfKey& key : keys) {
        if (EqualIgnoringAsciiCase(key.name, name)) {
            return &key;
        }
    }
    return nullptr;
}

DcfSections::DcfSections(std::string_view text) : text_(text), lineEnd_(AddedLineEnd(text)) {
    std::size_t sectionCount = 0;
    std::size_t blankBefore = 0;
    bool previousBlank = false;
    bool keeping = false; // the keys belong to a section that is kept
    std::size_t number = 0;
    std::set<ObjectAddress> repeated;
    std::vector<std::pair<ObjectAddress, std::size_t>> repeats; // by section index
    ForEachIniLine(text, [&](const IniLine& line) {
        ++number;
        const bool ended = line.end > line.begin && text[line.end - 1] == '\n';
        if (line.kind == IniLine::Kind::Section) {
            ++sectionCount;
            blankBefore += previousBlank ? 1 : 0;
            const std::optional<ObjectAddress> address = ParseSectionName(line.name);
            const std::size_t index = sections_.size();
            const bool firstOfName = byName_.emplace(Lower(line.name), index).second;
            // A reader sees only the first of two sections, whatever their spelling; the
            // second is a finding, not something to pass over. Any later one of the same
            // name is read by no one and is not kept, so a file of many sections costs
            // memory for the different ones only.
            const bool repeat = address && byAddress_.contains(*address);
            const bool firstRepeat = repeat && repeated.insert(*address).second;
            keeping = firstOfName || firstRepeat;
            if (!keeping) {
                return;
            }
            if (address) {
                firstOfObject_.emplace(address->index, index);
                byAddress_.emplace(*address, index);
            }
            if (firstRepeat) {
                repeats.emplace_back(*address, index);
            }
            DcfSection section;
            section.name = line.name;
            section.line = number;
            section.begin = line.begin;
            section.keysEnd = line.end;
            section.keysEndEnded = ended;
            sections_.push_back(std::move(section));
        } else if (line.kind == IniLine::Kind::Key && keeping) {
            DcfSection& section = sections_.back();
            section.keys.push_back({line.name, line.value, number});
            section.keysEnd = line.end;
            section.keysEndEnded = ended;
        }
        previousBlank =
            line.kind == IniLine::Kind::Other &&
            text.substr(line.begin, line.contentEnd - line.begin).find_first_not_of(" \t") ==
                std::string_view::npos;
    });
    blankLineBetweenSections_ = sectionCount > 1 && 2 * blankBefore >= sectionCount - 1;
    for (const auto& [address, index] : repeats) {
        repeated_.push_back({address, &sections_[index]});
    }
}

const DcfSection* DcfSections::Named(std::string_view name) const {
    const auto place = byName_.find(Lower(name));
    return place == byName_.end() ? nullptr : &sections_[place->second];
}

const DcfSection* DcfSections::At(const ObjectAddress& address) const {
    const auto place = byAddress_.find(address);
    return place == byAddress_.end() ? nullptr : &sections_[place->second];
}

std::optional<std::string_view> DcfSections::NameOf(const ObjectAddress& address) const {
    const DcfSection* section = At(address);
    return section ? std::optional(section->name) : std::nullopt;
}

const DcfSection* DcfSections::FirstOfObject(std::uint16_t index) const {
    const auto place = firstOfObject_.find(index);
    return place == firstOfObject_.end() ? nullptr : &sections_[place->second];
}

std::map<std::uint8_t, const DcfSection*> DcfSections::SubIndices(std::uint16_t index) const {
    std::map<std::uint8_t, const DcfSection*> subIndices;
    for (auto place = byAddress_.lower_bound({index, std::uint8_t{0}});
         place != byAddress_.end() && place->first.index == index; ++place) {
        subIndices.emplace(*place->first.subIndex, &sections_[place->second]);
    }
    return subIndices;
}

std::optional<CompactObject> DcfSections::Compact(std::uint16_t index) const {
    const DcfSection* object = At({index, std::nullopt});
    const DcfKey* count = object ? object->Key("CompactSubObj") : nullptr;
    if (!count) {
        return std::nullopt;
    }
    const DcfNumber number = ParseDcfNumber(count->value, std::nullopt);
    if (number.status != DcfNumber::Status::Read || number.value < 1 || number.value > 0xFF) {
        return std::nullopt;
    }
    return CompactObject{object, count, static_cast<std::uint8_t>(number.value),
                         Named(std::string(object->name) + "Value")};
}

const DcfKey* CompactObject::Value(std::uint8_t subIndex) const {
    if (!values) {
        return nullptr;
    }
    for (const DcfKey& key : values->keys) {
        const DcfNumber number = ParseDcfNumber(key.name, std::nullopt);
        if (number.status == DcfNumber::Status::Read && number.value == subIndex) {
            return &key;
        }
    }
    return nullptr;
}

} // namespace tessarel::dcf
