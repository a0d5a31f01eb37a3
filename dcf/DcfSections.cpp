/*
 * Indexes the sections and keys of an INI-style device configuration file in one pass over its
 * text, keeping only offsets and line numbers and building DcfSection and DcfKey views on request.
 * Sections are looked up by name (case ignored), by parsed address, and by index for an object's
 * first section, through hash tables keyed with a per-run random SipHash. Names and addresses are
 * recomputed from the text whenever a table compares entries. Lookups find the first section of a
 * name or address; a second one is kept aside for reporting, and further ones are dropped with
 * their keys. The pass also counts lines readers may take differently and whether blank lines
 * usually separate sections.
 */
#include "dcf/DcfSections.h"

#include "dcf/DcfNumber.h"
#include "dcf/SipHash.h"
#include "encoding/AsciiText.h"
#include "ini/IniText.h"

#include <algorithm>
#include <array>
#include <limits>
#include <random>
#include <stdexcept>

namespace tessarel::dcf {
namespace {

// Stops at the first digit that pushes the value past maximum, which also keeps it from
// overflowing on long input: with maximum 0xFF, "0100" fails at its fourth digit (256) while
// "00010" gives 16. An empty text fails.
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

// Drawn once per run and kept inside the hash's state, so that no file can be made whose
// names fall on the same slots of the index: that would make reading it quadratic.
SipHash Hasher() {
    static const std::array<std::uint64_t, 2> key = [] {
        std::random_device source;
        const auto word = [&] { return std::uint64_t{source()} << 32 | source(); };
        return std::array<std::uint64_t, 2>{word(), word()};
    }();
    // Each call returns a fresh state with the same key, so equal input hashes alike across calls.
    return SipHash(key[0], key[1]);
}

// The name in lower case, so that the spellings that match hash alike.
std::size_t NameHash(std::string_view name) {
    SipHash hash = Hasher();
    for (const char c : name) {
        // Only ASCII letters change, matching the EqualIgnoringAsciiCase that confirms each
        // lookup.
        hash.Add(static_cast<unsigned char>(LowerAscii(c)));
    }
    return static_cast<std::size_t>(hash.Finish());
}

std::size_t NumberHash(std::uint64_t value) {
    SipHash hash = Hasher();
    hash.AddWord(value);
    return static_cast<std::size_t>(hash.Finish());
}

std::size_t AddressHash(const check::ObjectAddress& address) {
    // Packs the address into separate bits: sub-index in the low 8, bit 8 set when there is a
    // sub-index, the index above. [1000] packs to 0x200000 and [1000sub0] to 0x200100, so they
    // never coincide before hashing.
    return NumberHash(std::uint64_t{address.index} << 9 | address.subIndex.value_or(0) |
                      (address.subIndex ? 0x100u : 0u));
}

// Index alone, so every section of an object hashes to the same value in firstOfObject_.
std::size_t ObjectHash(std::uint16_t index) {
    return NumberHash(index);
}

// A name that a reader splitting at ':' as well as '=', trimming every kind of blank
// (vertical tab, form feed, the separators 0x1C to 0x1F) or ending a text at a zero byte
// reads as another name.
bool ReadOtherwise(const IniLine& line) {
    // Section names are tested for control bytes only; a ':' matters only in a key name.
    return std::any_of(line.name.begin(), line.name.end(), [&](char c) {
        return static_cast<unsigned char>(c) < 0x20 ||
               (c == ':' && line.kind == IniLine::Kind::Key);
    });
}

} // namespace

std::optional<check::ObjectAddress> ParseSectionName(std::string_view name) {
    // The first four characters are the index; anything after must be "sub" in any case and a
    // sub-index up to 0xFF. "1018" gives an object, "1600sub3" sub-index 3, and "1600sub" and
    // "1600x" give nothing.
    constexpr std::size_t kIndexDigits = 4;
    if (name.size() < kIndexDigits) {
        return std::nullopt;
    }
    const std::optional<unsigned> index = HexValue(name.substr(0, kIndexDigits), 0xFFFF);
    if (!index) {
        return std::nullopt;
    }
    check::ObjectAddress address{static_cast<std::uint16_t>(*index), std::nullopt};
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

std::string UsualSectionName(const check::ObjectAddress& address) {
    std::string name;
    AppendHexDigits(name, address.index, 4);
    if (address.subIndex) {
        name += "sub";
        AppendHexDigits(name, *address.subIndex);
    }
    return name;
}

// The first key of the name wins, case ignored; later ones are left to the repeated-key report.
const DcfKey* DcfSection::Key(std::string_view name) const {
    return keys.FirstNamed([&](std::string_view key) { return EqualIgnoringAsciiCase(key, name); });
}

DcfSections::DcfSections(std::string_view text) : text_(text), lineEnd_(AddedLineEnd(text)) {
    // Offsets, sizes and key numbers are held as 32-bit values, so the text must stay below that
    // range.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("DcfSections: a text of 4 GiB or more");
    }
    const auto hashOfName = [this](std::uint32_t place) { return NameHash(NameAt(place)); };
    const auto hashOfAddress = [this](std::uint32_t place) {
        return AddressHash(*AddressAt(place));
    };
    const auto hashOfObject = [this](std::uint32_t place) {
        return ObjectHash(AddressAt(place)->index);
    };
    const auto hashOfRepeat = [this](std::uint32_t repeat) {
        return AddressHash(repeated_[repeat].address);
    };
    std::size_t sectionCount = 0;
    std::size_t blankBefore = 0;
    bool previousBlank = false;
    bool keeping = false; // the keys belong to a section that is kept
    std::uint32_t number = 0;
    // Counts the lines of each kind and keeps the number of the first; number is the 1-based line
    // being handled.
    const auto unclear = [&](UnclearLines::Kind kind) {
        UnclearLines& lines = unclear_[kind];
        lines.firstLine = lines.count++ == 0 ? number : lines.firstLine;
    };
    ForEachIniLine(text, [&](const IniLine& line) {
        ++number;
        const std::string_view content = text.substr(line.begin, line.contentEnd - line.begin);
        // Only spaces and tabs make a line blank; other blanks count as content.
        const bool blank = content.find_first_not_of(" \t") == std::string_view::npos;
        if (content.find('\r') != std::string_view::npos) {
            unclear(UnclearLines::CarriageReturn);
        }
        // A non-blank line that is neither section, key nor comment is one readers may treat
        // apart; such a line is not also checked for names.
        if (line.kind == IniLine::Kind::Other && !blank) {
            unclear(UnclearLines::NoKey);
        } else if (line.kind != IniLine::Kind::Comment && ReadOtherwise(line)) {
            unclear(UnclearLines::NameReadOtherwise);
        }
        if (line.kind == IniLine::Kind::Section) {
            ++sectionCount;
            // Counted for every section line, kept or not, the first section included.
            blankBefore += previousBlank ? 1 : 0;
            const std::optional<check::ObjectAddress> address = ParseSectionName(line.name);
            const auto place = static_cast<std::uint32_t>(places_.size());
            const std::size_t nameHash = NameHash(line.name);
            const bool firstOfName = !byName_.Find(nameHash, [&](std::uint32_t held) {
                return EqualIgnoringAsciiCase(NameAt(held), line.name);
            });
            // Readers differ on which of two sections they take, whatever their spelling;
            // the second is a finding, not something to pass over. A third one of the same
            // name or address tells no more and is not kept, so a file of many sections
            // costs memory for the different ones only.
            const bool repeat = address && PlaceAt(*address);
            const std::size_t addressHash = address ? AddressHash(*address) : 0;
            const bool firstRepeat =
                repeat && !repeatedAddresses_.Find(addressHash, [&](std::uint32_t held) {
                    return repeated_[held].address == *address;
                });
            const bool secondOfName =
                !firstOfName && !repeatedNames_.Find(nameHash, [&](std::uint32_t held) {
                    return EqualIgnoringAsciiCase(NameAt(held), line.name);
                });
            // With [1000] three times, the first is kept as firstOfName, the second as
            // secondOfName and firstRepeat, and the third matches none and is dropped with its
            // keys. [1000sub1] after [1000sub01] is a firstRepeat although the names differ.
            keeping = firstOfName || firstRepeat || secondOfName;
            if (!keeping) {
                return;
            }
            // firstKey is where this section's keys start in keys_; they run to the next kept
            // section's firstKey, which is why keys of dropped sections are never stored.
            places_.push_back({static_cast<std::uint32_t>(line.name.data() - text.data()),
                               static_cast<std::uint32_t>(line.name.size()), number,
                               static_cast<std::uint32_t>(keys_.size())});
            if (firstOfName) {
                byName_.Add(place, nameHash, hashOfName);
            }
            if (secondOfName) {
                repeatedNames_.Add(place, nameHash, hashOfName);
            }
            // byAddress_ and firstOfObject_ hold only first sections of an address, so lookups by
            // address always find the earlier one.
            if (address && !repeat) {
                byAddress_.Add(place, addressHash, hashOfAddress);
                if (!FirstOfObjectPlace(address->index)) {
                    firstOfObject_.Add(place, ObjectHash(address->index), hashOfObject);
                }
            }
            if (firstRepeat) {
                repeated_.push_back({*address, &places_.back()});
                repeatedAddresses_.Add(static_cast<std::uint32_t>(repeated_.size() - 1),
                                       addressHash, hashOfRepeat);
            }
        } else if (line.kind == IniLine::Kind::Key && keeping) {
            keys_.push_back({static_cast<std::uint32_t>(line.begin), number});
        }
        // Only a blank line directly above a section counts; a comment in between breaks it.
        previousBlank = line.kind == IniLine::Kind::Other && blank;
    });
    // True when at least half the gaps between sections have a blank line before them: 5 sections
    // have 4 gaps, so 2 such sections suffice.
    blankLineBetweenSections_ = sectionCount > 1 && 2 * blankBefore >= sectionCount - 1;
}

std::string_view DcfSections::NameAt(std::uint32_t place) const {
    return text_.substr(places_[place].nameBegin, places_[place].nameSize);
}

// Not stored: the name is parsed again on each call, and this is how the tables compare their
// entries.
std::optional<check::ObjectAddress> DcfSections::AddressAt(std::uint32_t place) const {
    return ParseSectionName(NameAt(place));
}

std::optional<std::uint32_t> DcfSections::PlaceNamed(std::string_view name) const {
    return byName_.Find(NameHash(name), [&](std::uint32_t place) {
        return EqualIgnoringAsciiCase(NameAt(place), name);
    });
}

std::optional<std::uint32_t> DcfSections::PlaceAt(const check::ObjectAddress& address) const {
    // Equal hashes are confirmed by comparing parsed addresses, so colliding addresses are told
    // apart.
    return byAddress_.Find(AddressHash(address),
                           [&](std::uint32_t place) { return AddressAt(place) == address; });
}

std::optional<std::uint32_t> DcfSections::FirstOfObjectPlace(std::uint16_t index) const {
    return firstOfObject_.Find(
        ObjectHash(index), [&](std::uint32_t place) { return AddressAt(place)->index == index; });
}

DcfSection DcfSections::SectionAt(std::uint32_t place) const {
    const DcfSectionPlace& at = places_[place];
    // A section's keys run up to where the next kept section's begin, or to the end of keys_ for
    // the last one.
    const std::uint32_t keysAfter = place + 1 < places_.size()
                                        ? places_[place + 1].firstKey
                                        : static_cast<std::uint32_t>(keys_.size());
    DcfSection section;
    section.name = NameAt(place);
    section.line = at.line;
    section.begin = IniLineBegin(text_, at.nameBegin);
    // keysEnd is the end of the last key line, or of the header line when there are no keys;
    // keysEndEnded tells whether that end is a newline.
    section.keysEnd = keysAfter > at.firstKey ? IniLineAt(text_, keys_[keysAfter - 1].begin).end
                                              : IniLineAt(text_, section.begin).end;
    section.keysEndEnded = text_[section.keysEnd - 1] == '\n';
    section.keys = DcfKeys(this, at.firstKey, keysAfter - at.firstKey);
    return section;
}

// Each place's section is built once and cached; later calls return the cached one.
const DcfSection* DcfSections::Kept(std::optional<std::uint32_t> place) const {
    if (!place) {
        return nullptr;
    }
    auto kept = keptSections_.find(*place);
    if (kept == keptSections_.end()) {
        kept = keptSections_.emplace(*place, SectionAt(*place)).first;
    }
    return &kept->second;
}

DcfKey DcfSections::KeyAt(std::uint32_t key) const {
    // Re-reads the line at the stored offset, since only the offset and line number are held.
    const IniLine line = IniLineAt(text_, keys_[key].begin);
    return {line.name, line.value, keys_[key].line};
}

std::string_view DcfSections::KeyNameAt(std::uint32_t key) const {
    return IniKeyNameAt(text_, keys_[key].begin);
}

const DcfKey* DcfSections::KeptKey(std::uint32_t key) const {
    auto kept = keptKeys_.find(key);
    if (kept == keptKeys_.end()) {
        kept = keptKeys_.emplace(key, KeyAt(key)).first;
    }
    return &kept->second;
}

const DcfSection* DcfSections::Named(std::string_view name) const {
    return Kept(PlaceNamed(name));
}

const DcfSection* DcfSections::At(const check::ObjectAddress& address) const {
    return Kept(PlaceAt(address));
}

std::optional<std::string_view> DcfSections::NameOf(const check::ObjectAddress& address) const {
    const std::optional<std::uint32_t> place = PlaceAt(address);
    return place ? std::optional(NameAt(*place)) : std::nullopt;
}

// Finds only the second section of an address; the first is what At returns.
const DcfSections::Repeat* DcfSections::RepeatOf(const check::ObjectAddress& address) const {
    const std::optional<std::uint32_t> repeat =
        repeatedAddresses_.Find(AddressHash(address), [&](std::uint32_t held) {
            return repeated_[held].address == address;
        });
    return repeat ? &repeated_[*repeat] : nullptr;
}

const DcfSection* DcfSections::RepeatNamed(std::string_view name) const {
    // The second section of a name, spelled in any case; nothing if the name occurs once.
    return Kept(repeatedNames_.Find(NameHash(name), [&](std::uint32_t place) {
        return EqualIgnoringAsciiCase(NameAt(place), name);
    }));
}

const DcfSection* DcfSections::FirstOfObject(std::uint16_t index) const {
    return Kept(FirstOfObjectPlace(index));
}

std::map<std::uint8_t, const DcfSection*> DcfSections::SubIndices(std::uint16_t index) const {
    std::map<std::uint8_t, const DcfSection*> subIndices;
    // Tries all 256 sub-indices, each by a hash lookup; each hit is the first section of its
    // address.
    for (unsigned subIndex = 0; subIndex <= 0xFF; ++subIndex) {
        if (const DcfSection* section = At({index, static_cast<std::uint8_t>(subIndex)})) {
            subIndices.emplace(static_cast<std::uint8_t>(subIndex), section);
        }
    }
    return subIndices;
}

std::optional<CompactObject> DcfSections::Compact(std::uint16_t index) const {
    const DcfSection* object = At({index, std::nullopt});
    const DcfKey* count = object ? object->Key("CompactSubObj") : nullptr;
    if (!count) {
        return std::nullopt;
    }
    const check::ValueNumber number = ParseDcfNumber(count->value, std::nullopt);
    // A CompactSubObj that does not read, is 0, exceeds 0xFF, or uses $NODEID leaves the object
    // out of the compact form.
    if (number.status != check::ValueNumber::Status::Read || number.value < 1 ||
        number.value > 0xFF) {
        return std::nullopt;
    }
    // values is the section named after the object plus "Value", case ignored, and may be null.
    return CompactObject{object, count, static_cast<std::uint8_t>(number.value),
                         Named(std::string(object->name) + "Value")};
}

const DcfKey* CompactObject::Value(std::uint8_t subIndex) const {
    if (!values) {
        return nullptr;
    }
    // The first key whose name reads as the sub-index: "3", "03" and "0x3" all match 3, while
    // "010" matches 8.
    return values->keys.FirstNamed([&](std::string_view name) {
        const check::ValueNumber number = ParseDcfNumber(name, std::nullopt);
        return number.status == check::ValueNumber::Status::Read && number.value == subIndex;
    });
}

} // namespace tessarel::dcf
