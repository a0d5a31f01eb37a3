#pragma once

#include "cli/request/CalculationRequest.h"
#include "encoding/ByteScan.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tessarel::cli {

// A name is looked up in a table of 16 slots, at a slot made from its length and its
// first eight bytes, so that a word is compared with one name at most, and that a word
// at a time. Every byte of a batch's names passes here, so it is all inline.
namespace names {

using Names = std::array<std::string_view, kMaxFieldsPerPage>;

inline constexpr std::array<std::string_view, kPageCount> kPageNames = [] {
    std::array<std::string_view, kPageCount> names{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = kPages[i].name;
    }
    return names;
}();

// Each page's parameter names or default texts, in calculation order.
template <std::string_view FieldRule::*text> constexpr std::array<Names, kPageCount> FieldTexts() {
    std::array<Names, kPageCount> texts{};
    for (std::size_t page = 0; page < texts.size(); ++page) {
        for (std::size_t i = 0; i < kPages[page].fields.size(); ++i) {
            texts[page][i] = kPages[page].fields[i].*text;
        }
    }
    return texts;
}

inline constexpr std::array<Names, kPageCount> kParameterNames =
    FieldTexts<&FieldRule::parameter>();
inline constexpr std::array<Names, kPageCount> kDefaultTexts =
    FieldTexts<&FieldRule::defaultText>();

// Each page's fields, a bit for each.
inline constexpr std::array<std::uint32_t, kPageCount> kAllFields = [] {
    std::array<std::uint32_t, kPageCount> all{};
    for (std::size_t page = 0; page < all.size(); ++page) {
        all[page] = (std::uint32_t{1} << kPages[page].fields.size()) - 1;
    }
    return all;
}();

inline constexpr std::size_t kSlots = 16;

// The bytes [from, from + 8) of text as one word, the first the lowest; zeros behind its end.
constexpr std::uint64_t WordAt(std::string_view text, std::size_t from) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 8 && from + i < text.size(); ++i) {
        word |= std::uint64_t{static_cast<unsigned char>(text[from + i])} << 8 * i;
    }
    return word;
}

// A name's slot, from its length and its first eight bytes (zeros behind a shorter name).
constexpr std::size_t SlotOf(std::uint64_t head, std::size_t size, std::uint64_t multiplier) {
    return static_cast<std::size_t>(((head ^ size) * multiplier) >> 60);
}

// Each name is used as names[i]: GCC 12 refuses a copy of an empty one at compile time.
constexpr bool SlotsApart(std::span<const std::string_view> names, std::uint64_t multiplier) {
    std::array<bool, kSlots> taken{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].empty()) {
            const std::size_t slot = SlotOf(WordAt(names[i], 0), names[i].size(), multiplier);
            if (taken[slot]) {
                return false;
            }
            taken[slot] = true;
        }
    }
    return true;
}

// The first multiplier found that gives every name of a table a slot of its own.
inline constexpr std::uint64_t kMultiplier = [] {
    for (std::uint64_t multiplier = 0x9E3779B97F4A7C15; multiplier < 0x9E3779B97F4A7C15 + 20000;
         multiplier += 2) {
        bool apart = SlotsApart(kPageNames, multiplier);
        for (std::size_t page = 0; page < kParameterNames.size(); ++page) {
            apart = apart && SlotsApart(kParameterNames[page], multiplier);
        }
        if (apart) {
            return multiplier;
        }
    }
    return std::uint64_t{0};
}();
static_assert(kMultiplier != 0, "no multiplier gives every name a slot of its own");

// A name in its slot, with its first and last eight bytes as words. An empty slot has
// size 0, which no word looked up has.
struct Slot {
    std::string_view name;
    std::uint64_t head = 0; // bytes 0 to 7, zeros behind a shorter name
    std::uint64_t tail = 0; // the last eight bytes of a name of eight or more
    int index = -1;
};
using Slots = std::array<Slot, kSlots>;

constexpr Slots SlotsOf(std::span<const std::string_view> names) {
    Slots slots{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].empty()) {
            const std::size_t size = names[i].size();
            const std::uint64_t head = WordAt(names[i], 0);
            slots[SlotOf(head, size, kMultiplier)] = {
                names[i], head, size >= 8 ? WordAt(names[i], size - 8) : 0, static_cast<int>(i)};
        }
    }
    return slots;
}

inline constexpr Slots kPageSlots = SlotsOf(kPageNames);
inline constexpr std::array<Slots, kPageCount> kParameterSlots = [] {
    std::array<Slots, kPageCount> slots{};
    for (std::size_t page = 0; page < slots.size(); ++page) {
        slots[page] = SlotsOf(kParameterNames[page]);
    }
    return slots;
}();

// The index of word among the names of slots; -1 where it is none of them. The bytes up
// to readable (not before the word's end) may be read, so that a short word is read as
// one load.
inline int Find(const Slots& slots, std::string_view word, const char* readable) {
    const std::size_t size = word.size();
    if (size == 0) {
        return -1;
    }
    std::uint64_t head;
    if (size >= 8) {
        head = bytescan::Load8(word.data());
    } else if (readable - word.data() >= 8) {
        head = bytescan::Load8(word.data()) & ((std::uint64_t{1} << 8 * size) - 1);
    } else {
        head = bytescan::LoadFewer(word.data(), size);
    }
    const Slot& slot = slots[SlotOf(head, size, kMultiplier)];
    const bool same =
        size == slot.name.size() && head == slot.head &&
        (size <= 8 || bytescan::Load8(word.data() + size - 8) == slot.tail) &&
        (size <= 16 || bytescan::SameBytes(word.data() + 8, slot.name.data() + 8, size - 16));
    return same ? slot.index : -1;
}

} // namespace names

// Reads a calculation word by word into a request: PAGE, then NAME=TEXT for any of the
// page's parameters. The first word refused is kept, not thrown at once, so that the
// reader of a line can still find a fault of its own further on. The request's texts are
// views into the words.
class CalculationReader {
public:
    explicit CalculationReader(CalculationRequest& request) : request_(request) {}

    // equals: where word holds its first '=', npos where it holds none. The bytes up to
    // readable, not before the word's end, may be read.
    [[gnu::always_inline]] void Add(std::string_view word, std::size_t equals,
                                    const char* readable) {
        if (refusal_ != Refusal::None) {
            return;
        }
        if (!paged_) {
            AddPage(word, readable);
            return;
        }
        const int index =
            equals == std::string_view::npos
                ? -1
                : names::Find(names::kParameterSlots[static_cast<std::size_t>(request_.page)],
                              std::string_view(word.data(), equals), readable);
        const std::uint32_t bit = std::uint32_t{1} << (index & 31);
        if (index < 0 || (request_.defaulted & bit) == 0) {
            Refuse(word, equals);
            return;
        }
        request_.defaulted &= ~bit;
        request_.texts[static_cast<std::size_t>(index)] =
            std::string_view(word.data() + equals + 1, word.size() - equals - 1);
    }

    // Throws UsageError for the first word refused, or where no page was given.
    void Finish() const {
        if (!paged_ || refusal_ != Refusal::None) {
            Throw();
        }
    }

private:
    void AddPage(std::string_view word, const char* readable) {
        const int page = names::Find(names::kPageSlots, word, readable);
        if (page < 0) {
            Refuse(word, std::string_view::npos);
            return;
        }
        paged_ = true;
        request_.page = page;
        request_.pageName = names::kPageNames[static_cast<std::size_t>(page)];
        request_.texts = names::kDefaultTexts[static_cast<std::size_t>(page)];
        request_.defaulted = names::kAllFields[static_cast<std::size_t>(page)];
    }

    // Out of line, and the message made only when thrown, so that a word read well
    // costs nothing for it.
    void Refuse(std::string_view word, std::size_t equals);
    [[noreturn]] void Throw() const;

    enum class Refusal : std::uint8_t { None, UnknownPage, NoEquals, UnknownName, GivenTwice };

    CalculationRequest& request_;
    bool paged_ = false;
    Refusal refusal_ = Refusal::None;
    std::string_view refused_; // the word, or the name, refused
};

} // namespace tessarel::cli
