#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel::dcf {

// An object's place in the dictionary; no sub-index for the object's own section.
struct ObjectAddress {
    std::uint16_t index = 0;
    std::optional<std::uint8_t> subIndex;

    auto operator<=>(const ObjectAddress&) const = default;
};

// "1301" -> 0x1301, "1301sub5" and "1301SUB05" -> 0x1301 sub 5: four hexadecimal digits
// for the index, then "sub" and the sub-index in hexadecimal, any case. Nothing for any
// other section name.
std::optional<ObjectAddress> ParseSectionName(std::string_view name);

// The section name a file would usually have for the address: "1301sub5", "13FF".
std::string UsualSectionName(const ObjectAddress& address);

// The object sections of a file, with the spelling each was found under.
class DcfSections {
public:
    explicit DcfSections(std::string_view text);

    // The name of the first section for the address; nothing when there is none.
    std::optional<std::string_view> NameOf(const ObjectAddress& address) const;
    // The file has the object's own section or a section of one of its sub-indices.
    bool HoldsObject(std::uint16_t index) const { return objects_.contains(index); }
    // Addresses with more than one section ("1301sub5" twice, or "1301sub5" and
    // "1301sub05").
    const std::vector<ObjectAddress>& Repeated() const { return repeated_; }

private:
    std::map<ObjectAddress, std::string_view> names_;
    std::set<std::uint16_t> objects_;
    std::vector<ObjectAddress> repeated_;
};

} // namespace tessarel::dcf
