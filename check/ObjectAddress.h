#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

namespace tessarel::check {

// An object's place in the dictionary; no sub-index for the object itself.
struct ObjectAddress {
    std::uint16_t index = 0;
    std::optional<std::uint8_t> subIndex;

    friend bool operator==(const ObjectAddress&, const ObjectAddress&) = default;
    // By index, the object itself before its sub-indices. Spelt out: the browser
    // build's standard library has no three-way comparison of optionals.
    friend bool operator<(const ObjectAddress& a, const ObjectAddress& b) {
        return std::tie(a.index, a.subIndex) < std::tie(b.index, b.subIndex);
    }
};

} // namespace tessarel::check
