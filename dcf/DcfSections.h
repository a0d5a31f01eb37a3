#pragma once

#include "check/ObjectAddress.h"
#include "dcf/EntryIndex.h"

#include <array>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessarel::dcf {

// "1301" -> 0x1301, "1301sub5" and "1301SUB05" -> 0x1301 sub 5: four hexadecimal digits
// for the index, then "sub" and the sub-index in hexadecimal, any case. Nothing for any
// other section name.
std::optional<check::ObjectAddress> ParseSectionName(std::string_view name);

// The section name a file would usually have for the address: "1301sub5", "13FF".
std::string UsualSectionName(const check::ObjectAddress& address);

class DcfSections;

// The sections' keys or sections in file order, each read from the text as it is visited,
// so that none of them is held for all of them at once.
template <typename Value> class DcfEntryIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Value;

    DcfEntryIterator(const DcfSections* sections, std::uint32_t entry)
        : sections_(sections), entry_(entry) {}
    Value operator*() const;
    DcfEntryIterator& operator++() {
        ++entry_;
        return *this;
    }
    friend bool operator==(const DcfEntryIterator&, const DcfEntryIterator&) = default;

private:
    const DcfSections* sections_;
    std::uint32_t entry_;
};

// One key line; offsets are into the text, lines are counted from 1.
struct DcfKey {
    std::string_view name;
    std::string_view value;
    std::size_t line = 0;
};

// The key lines of one section in file order, read from the text as they are visited.
class DcfKeys {
public:
    using Iterator = DcfEntryIterator<DcfKey>;

    DcfKeys() = default;
    DcfKeys(const DcfSections* sections, std::uint32_t first, std::uint32_t count)
        : sections_(sections), first_(first), count_(count) {}

    std::size_t size() const { return count_; }
    Iterator begin() const { return {sections_, first_}; }
    Iterator end() const { return {sections_, first_ + count_}; }

    // The first key whose name matches; the sections keep it as long as they live.
    template <typename Matches> const DcfKey* FirstNamed(const Matches& matches) const;

private:
    const DcfSections* sections_ = nullptr;
    std::uint32_t first_ = 0;
    std::uint32_t count_ = 0;
};

// A section as a look-up finds it.
struct DcfSection {
    std::string_view name;
    std::size_t line = 0;
    std::size_t begin = 0;    // where its header line starts
    std::size_t keysEnd = 0;  // past its last key line, or past its header when it has none
    bool keysEndEnded = true; // that line ends with a line feed
    DcfKeys keys;

    // The first key of the name, any case.
    const DcfKey* Key(std::string_view name) const;
};

// What the sections keep of each section: where its name stands, its line and its first
// key line among those kept. Sixteen bytes, so that a file of millions of sections costs
// a small multiple of its size.
struct DcfSectionPlace {
    std::uint32_t nameBegin = 0;
    std::uint32_t nameSize = 0;
    std::uint32_t line = 0;
    std::uint32_t firstKey = 0;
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

// Lines that other readers may take otherwise than these sections do: the first of a kind
// and how many of it the file holds.
struct UnclearLines {
    enum Kind {
        NoKey,             // neither a key, a section, a comment nor blank: "Value:0x101"
        CarriageReturn,    // a CR that ends no line, which some readers end a line at
        NameReadOtherwise, // a name with a ':' or a control character below the space,
                           // which some readers end or trim a name at
        kKinds
    };
    std::size_t firstLine = 0;
    std::size_t count = 0;
};

// The sections of a device configuration file, split once and indexed by name and by
// object address, with the spelling each was found under. Of each section and key line
// only where it stands is kept; a look-up reads its name and value from the text, and the
// sections and keys that look-ups return are kept as long as the sections live. The text
// must be shorter than 4 GiB.
class DcfSections {
public:
    explicit DcfSections(std::string_view text);
    // Sections and keys found refer back to the sections that found them.
    DcfSections(const DcfSections&) = delete;
    DcfSections& operator=(const DcfSections&) = delete;

    std::string_view Text() const { return text_; }

    // In file order; of the sections of one name only the first two, and for an address
    // the first section of another spelling, are kept.
    class Range {
    public:
        using Iterator = DcfEntryIterator<DcfSection>;

        explicit Range(const DcfSections* sections) : sections_(sections) {}
        Iterator begin() const { return {sections_, 0}; }
        Iterator end() const {
            return {sections_, static_cast<std::uint32_t>(sections_->places_.size())};
        }

    private:
        const DcfSections* sections_;
    };
    Range All() const { return Range(this); }

    // The first section of the name, any case.
    const DcfSection* Named(std::string_view name) const;
    // The first section for the address.
    const DcfSection* At(const check::ObjectAddress& address) const;
    // The name of the first section for the address; nothing when there is none.
    std::optional<std::string_view> NameOf(const check::ObjectAddress& address) const;
    // The file has the object's own section or a section of one of its sub-indices.
    bool HoldsObject(std::uint16_t index) const { return FirstOfObjectPlace(index).has_value(); }
    // The object's first section, its own or a sub-index's.
    const DcfSection* FirstOfObject(std::uint16_t index) const;
    // The sections of the object's sub-indices, by sub-index.
    std::map<std::uint8_t, const DcfSection*> SubIndices(std::uint16_t index) const;

    // The object in the compact form; nothing for an object written out by sub-index.
    std::optional<CompactObject> Compact(std::uint16_t index) const;

    // A second section for an address ("1301sub5" twice, or "1301sub5" and "1301sub05").
    struct Repeat {
        check::ObjectAddress address;
        const DcfSectionPlace* section;
    };
    const std::deque<Repeat>& Repeated() const { return repeated_; }
    // The second section for the address; nothing where it stands once.
    const Repeat* RepeatOf(const check::ObjectAddress& address) const;
    // The second section of the name, any case; nothing where it stands once.
    const DcfSection* RepeatNamed(std::string_view name) const;

    // The lines of each kind of UnclearLines, by kind.
    const UnclearLines& Unclear(UnclearLines::Kind kind) const { return unclear_[kind]; }

    // "\n" or "\r\n", as the text's first line ends.
    std::string_view LineEnd() const { return lineEnd_; }
    // Most sections stand after a blank line.
    bool BlankLineBetweenSections() const { return blankLineBetweenSections_; }

private:
    friend class DcfKeys;
    template <typename Value> friend class DcfEntryIterator;

    // Where a key line starts, and its number.
    struct KeyPlace {
        std::uint32_t begin = 0;
        std::uint32_t line = 0;
    };

    std::string_view NameAt(std::uint32_t place) const;
    std::optional<check::ObjectAddress> AddressAt(std::uint32_t place) const;
    std::optional<std::uint32_t> PlaceNamed(std::string_view name) const;
    std::optional<std::uint32_t> PlaceAt(const check::ObjectAddress& address) const;
    std::optional<std::uint32_t> FirstOfObjectPlace(std::uint16_t index) const;
    DcfSection SectionAt(std::uint32_t place) const;
    const DcfSection* Kept(std::optional<std::uint32_t> place) const;
    DcfKey KeyAt(std::uint32_t key) const;
    std::string_view KeyNameAt(std::uint32_t key) const;
    const DcfKey* KeptKey(std::uint32_t key) const;

    std::string_view text_;
    std::deque<DcfSectionPlace> places_;
    std::deque<KeyPlace> keys_;
    EntryIndex byName_;        // places, by their name in lower case
    EntryIndex byAddress_;     // places, the first of each address
    EntryIndex firstOfObject_; // places, the first of each object
    std::deque<Repeat> repeated_;
    EntryIndex repeatedAddresses_; // repeats, by their address
    EntryIndex repeatedNames_;     // places, the second of each name
    std::array<UnclearLines, UnclearLines::kKinds> unclear_{};
    std::string_view lineEnd_;
    bool blankLineBetweenSections_ = false;
    // What look-ups returned; nodes, so that what they point to stays where it is.
    mutable std::unordered_map<std::uint32_t, DcfSection> keptSections_;
    mutable std::unordered_map<std::uint32_t, DcfKey> keptKeys_;
};

template <typename Matches> const DcfKey* DcfKeys::FirstNamed(const Matches& matches) const {
    for (std::uint32_t key = first_; key < first_ + count_; ++key) {
        if (matches(sections_->KeyNameAt(key))) {
            return sections_->KeptKey(key);
        }
    }
    return nullptr;
}

template <> inline DcfKey DcfEntryIterator<DcfKey>::operator*() const {
    return sections_->KeyAt(entry_);
}

template <> inline DcfSection DcfEntryIterator<DcfSection>::operator*() const {
    return sections_->SectionAt(entry_);
}

} // namespace tessarel::dcf
