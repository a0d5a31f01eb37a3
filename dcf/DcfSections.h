#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace tessarel::dcf {

// An object's place in the dictionary; no sub-index for the object's own section.
struct ObjectAddress {
    std::uint16_t index = 0;
    std::optional<std::uint8_t> subIndex;

    friend bool operator==(const ObjectAddress&, const ObjectAddress&) = default;
    // By index, the object's own section before its sub-indices. Spelt out: the
    // browser build's standard library has no three-way comparison of optionals.
    friend bool operator<(const ObjectAddress& a, const ObjectAddress& b) {
        return std::tie(a.index, a.subIndex) < std::tie(b.index, b.subIndex);
    }
};

// "1301" -> 0x1301, "1301sub5" and "1301SUB05" -> 0x1301 sub 5: four hexadecimal digits
// for the index, then "sub" and the sub-index in hexadecimal, any case. Nothing for any
// other section name.
std::optional<ObjectAddress> ParseSectionName(std::string_view name);

// The section name a file would usually have for the address: "1301sub5", "13FF".
std::string UsualSectionName(const ObjectAddress& address);

// One key line; offsets are into the text, lines are counted from 1.
struct DcfKey {
    std::string_view name;
    std::string_view value;
    std::size_t line = 0;
};

struct DcfSection {
    std::string_view name;
    std::size_t line = 0;
    std::size_t begin = 0;    // where its header line starts
    std::size_t keysEnd = 0;  // past its last key line, or past its header when it has none
    bool keysEndEnded = true; // that line ends with a line feed
    std::vector<DcfKey> keys;

    // The first key of the name, any case.
    const DcfKey* Key(std::string_view name) const;
};

// An array written in the compact form: "CompactSubObj=N" in the object's section
// declares sub-indices 1 to N alike, their values stand in "[xxxxValue]" under their
// sub-index ("3=0x61200208"), else in the object's DefaultValue.
struct CompactObject {
    const DcfSection* object = nullptr;
    const DcfKey* count = nullptr;      // CompactSubObj, which is also sub-index 0
    std::uint8_t highestSubIndex = 0;   // N
    const DcfSection* values = nullptr; // [xxxxValue], where the file has it

    // The key of [xxxxValue] for the sub-index.
    const DcfKey* Value(std::uint8_t subIndex) const;
};

// The sections of a device configuration file, split once and indexed by name and by
// object address, with the spelling each was found under.
class DcfSections {
public:
    explicit DcfSections(std::string_view text);

    std::string_view Text() const { return text_; }
    // In file order; of the sections of one name only the first, and for an address the
    // first section of another spelling, are kept.
    const std::vector<DcfSection>& All() const { return sections_; }

    // The first section of the name, any case.
    const DcfSection* Named(std::string_view name) const;
    // The first section for the address.
    const DcfSection* At(const ObjectAddress& address) const;
    // The name of the first section for the address; nothing when there is none.
    std::optional<std::string_view> NameOf(const ObjectAddress& address) const;
    // The file has the object's own section or a section of one of its sub-indices.
    bool HoldsObject(std::uint16_t index) const { return firstOfObject_.contains(index); }
    // The object's first section, its own or a sub-index's.
    const DcfSection* FirstOfObject(std::uint16_t index) const;
    // The sections of the object's sub-indices, by sub-index.
    std::map<std::uint8_t, const DcfSection*> SubIndices(std::uint16_t index) const;

    // The object in the compact form; nothing for an object written out by sub-index.
    std::optional<CompactObject> Compact(std::uint16_t index) const;

    // A second section for an address ("1301sub5" twice, or "1301sub5" and "1301sub05").
    struct Repeat {
        ObjectAddress address;
        const DcfSection* section;
    };
    const std::vector<Repeat>& Repeated() const { return repeated_; }

    // "\n" or "\r\n", as the text's first line ends.
    std::string_view LineEnd() const { return lineEnd_; }
    // Most sections stand after a blank line.
    bool BlankLineBetweenSections() const { return blankLineBetweenSections_; }

private:
    std::string_view text_;
    std::vector<DcfSection> sections_;
    std::unordered_map<std::string, std::size_t> byName_; // lower-case name
    std::map<ObjectAddress, std::size_t> byAddress_;
    std::map<std::uint16_t, std::size_t> firstOfObject_;
    std::vector<Repeat> repeated_;
    std::string_view lineEnd_;
    bool blankLineBetweenSections_ = false;
};

} // namespace tessarel::dcf
