#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tessarel::dcf {

// A hash index over entries held elsewhere and numbered from 0, which the caller tells
// apart by a key it takes from the entry itself. A slot is four bytes and no entry has a
// node of its own, so an index over millions of sections costs a few bytes for each.
class EntryIndex {
public:
    // The entry whose key has the hash and for which matches(entry) holds.
    template <typename Matches>
    std::optional<std::uint32_t> Find(std::size_t hash, const Matches& matches) const {
        if (slots_.empty()) {
            return std::nullopt;
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask; slots_[slot] != kFree; slot = (slot + 1) & mask) {
            if (matches(slots_[slot] - 1)) {
                return slots_[slot] - 1;
            }
        }
        return std::nullopt;
    }

    // Adds an entry whose key is not held yet; hashOf(entry) gives the hash of an entry
    // already held, for when the index grows.
    template <typename HashOf>
    void Add(std::uint32_t entry, std::size_t hash, const HashOf& hashOf) {
        if (4 * (count_ + 1) > 3 * slots_.size()) {
            std::vector<std::uint32_t> held(std::max<std::size_t>(kFirstSize, 2 * slots_.size()),
                                            kFree);
            held.swap(slots_);
            for (const std::uint32_t slot : held) {
                if (slot != kFree) {
                    Place(slot - 1, hashOf(slot - 1));
                }
            }
        }
        Place(entry, hash);
        ++count_;
    }

private:
    static constexpr std::uint32_t kFree = 0; // a slot holds its entry + 1
    static constexpr std::size_t kFirstSize = 16;

    void Place(std::uint32_t entry, std::size_t hash) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hash & mask;
        while (slots_[slot] != kFree) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = entry + 1;
    }

    std::vector<std::uint32_t> slots_; // a power of two, at most three quarters of them taken
    std::size_t count_ = 0;
};

} // namespace tessarel::dcf
