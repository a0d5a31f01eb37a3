/*
 * Writes computed signatures into a device configuration file's text. It collects byte edits
 * against the unchanged text and applies them all in one pass at the end. SignDcf groups the
 * signatures that need writing by object and hands each group, in ascending index order, to one
 * Signer. The Signer chooses how to write each group from what the parsed sections show: a
 * compact-form object, an object written out by sub-index, or no object at all. Every edit offset
 * refers to the original text, so edits never shift one another. Result must come after all Write
 * calls, since it first adds the queued [OptionalObjects] entries and then applies everything.
 */
#include "dcf/DcfSign.h"

#include "dcf/DcfNumber.h"
#include "dcf/DcfSections.h"
#include "encoding/AsciiText.h"
#include "signature/SignatureText.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace tessarel::dcf {
namespace {

// Bytes to put in the place of [at, at + erase); edits at one place apply in the order
// they were made.
struct Edit {
    // An offset into the original text, never into a partly edited result.
    std::size_t at;
    // The number of original bytes replaced; 0 for a pure insertion.
    std::size_t erase;
    std::string insert;
};

// Rebuilds the text by copying the bytes between edits and splicing each edit in; each edit must
// start at or after the end of the one sorted before it. Example: "abcdef" with {4,0,"Z"} and
// {1,2,"XY"} sorts to XY first and gives "a", "XY", skips to 3, then "d", "Z", then "ef":
// "aXYdZef".
std::string Applied(std::string_view text, std::vector<Edit> edits) {
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.at < b.at; });
    std::string result;
    // Headroom for the lines the edits add; a longer result still grows as needed.
    result.reserve(text.size() + 1024);
    std::size_t done = 0;
    for (const Edit& edit : edits) {
        result.append(text.substr(done, edit.at - done));
        result.append(edit.insert);
        // Skips the replaced bytes, so the next copy starts after them.
        done = edit.at + edit.erase;
    }
    result.append(text.substr(done));
    return result;
}

// One signature to write: its sub-index in the signature object, its value as hexadecimal text,
// and the block's description, which becomes ParameterName where a section is created.
struct Written {
    std::uint8_t subIndex;
    std::string value; // "0x250D"
    std::string_view description;
};

// Upper-cases only a leading ASCII lowercase letter, so "safety signature" becomes "Safety
// signature"; every other byte is kept.
std::string Capitalised(std::string_view text) {
    std::string capitalised(text);
    if (!capitalised.empty() && capitalised[0] >= 'a' && capitalised[0] <= 'z') {
        capitalised[0] = static_cast<char>(capitalised[0] - 'a' + 'A');
    }
    return capitalised;
}

// The object a section belongs to, "[1381Value]" and "[1381Name]" of the compact form
// included.
std::optional<std::uint16_t> ObjectOf(std::string_view name) {
    if (const std::optional<check::ObjectAddress> address = ParseSectionName(name)) {
        return address->index;
    }
    // The compact form's companion sections: exactly four hexadecimal digits, then the suffix in
    // any case, so "1381value" gives 0x1381 while "1381Values" gives nothing.
    for (const std::string_view suffix : {"Value", "Name"}) {
        if (name.size() == 4 + suffix.size() && ParseSectionName(name.substr(0, 4)).has_value() &&
            EqualIgnoringAsciiCase(name.substr(4), suffix)) {
            return ParseSectionName(name.substr(0, 4))->index;
        }
    }
    return std::nullopt;
}

// Collects the edits for every object written. sections_ is only read, so each look-up sees the
// file as it was, never the edits made so far.
class Signer {
public:
    // separator_ is the blank line put between a new section and its neighbour: one more line end
    // where the file separates its sections by blank lines, else nothing.
    explicit Signer(const DcfSections& sections)
        : sections_(sections), text_(sections.Text()), lineEnd_(sections.LineEnd()),
          separator_(sections.BlankLineBetweenSections() ? sections.LineEnd() : "") {}

    // Call once, after every Write: the [OptionalObjects] entries of all added objects are written
    // together here, so their numbers follow on from one another.
    std::string Result() {
        ListAddedObjects();
        return Applied(text_, edits_);
    }

    // Chooses by the file's own form: compact where Compact finds the object, sub-index sections
    // where any section of the object stands, and a whole new object otherwise. In the compact
    // case, only the sub-indices without a section of their own go into [xxxxValue].
    void Write(std::uint16_t index, const std::vector<Written>& written) {
        if (const std::optional<CompactObject> compact = sections_.Compact(index)) {
            // A sub-index section is what the check reads, so its value is written there.
            std::vector<Written> inCompactForm;
            for (const Written& one : written) {
                if (const DcfSection* section = sections_.At({index, one.subIndex})) {
                    SetKey(*section, "ParameterValue", one.value);
                } else {
                    inCompactForm.push_back(one);
                }
            }
            if (!inCompactForm.empty()) {
                WriteCompact(*compact, inCompactForm);
            }
        } else if (sections_.HoldsObject(index)) {
            WriteSubIndices(index, written);
        } else {
            AddObject(index, written);
        }
    }

private:
    // Builds "key=value", ended the way the file ends its first line.
    std::string Line(std::string_view key, std::string_view value) const {
        std::string line(key);
        return line.append("=").append(value).append(lineEnd_);
    }

    std::string Header(std::string_view name) const {
        std::string header("[");
        return header.append(name).append("]").append(lineEnd_);
    }

    // Where lines go after the section's last key: a last line without an end gets one.
    std::string AfterKeys(const DcfSection& section, std::string lines) const {
        // Without this, an unended last line would run into the first inserted line, so "7" and
        // "[1301sub5]" would become "7[1301sub5]".
        if (section.keysEndEnded) {
            return lines;
        }
        // A lone CR at the very end of the text wants only its LF.
        const bool carriageReturn = section.keysEnd > 0 && text_[section.keysEnd - 1] == '\r';
        // Example: a text ending in "ParameterValue=7\r" gets "\n", and the CR becomes a CR LF; a
        // text ending in "ParameterValue=7" gets the file's whole line end.
        return (carriageReturn ? std::string("\n") : std::string(lineEnd_)) + lines;
    }

    void SetKey(const DcfSection& section, std::string_view name, std::string_view value) {
        // An existing key keeps its spelling and its place, and only its value bytes are replaced.
        // The offset comes from the value view, which points into text_.
        if (const DcfKey* key = section.Key(name)) {
            const auto at = static_cast<std::size_t>(key->value.data() - text_.data());
            edits_.push_back({at, key->value.size(), std::string(value)});
        } else {
            // A missing key goes after the section's last key, so it stays inside the section.
            edits_.push_back({section.keysEnd, 0, AfterKeys(section, Line(name, value))});
        }
    }

    // A complete sub-index section for one signature, under the usual name such as "1381sub5",
    // with the signature as ParameterValue.
    std::string SubIndexSection(std::uint16_t index, const Written& written) const {
        return Header(UsualSectionName({index, written.subIndex})) +
               Line("ParameterName", written.description) + Line("ObjectType", "0x7") +
               Line("DataType", "0x0006") + Line("AccessType", "rw") +
               Line("ParameterValue", written.value);
    }

    // Sub-index 0's section, with its value in decimal: 3 for an object whose signatures reach
    // sub-index 3.
    std::string HighestSubIndexSection(std::uint16_t index, std::uint8_t highest) const {
        return Header(UsualSectionName({index, std::uint8_t{0}})) +
               Line("ParameterName", "Highest sub-index supported") + Line("ObjectType", "0x7") +
               Line("DataType", "0x0005") + Line("AccessType", "ro") +
               Line("ParameterValue", std::to_string(highest));
    }

    // The object's own section; callers pass a SubNumber that counts sub-index 0 as well.
    std::string ObjectSection(std::uint16_t index, std::size_t subNumber) const {
        return Header(UsualSectionName({index, std::nullopt})) +
               Line("ParameterName", Capitalised(check::ObjectName(index))) +
               Line("ObjectType", "0x8") + Line("SubNumber", std::to_string(subNumber));
    }

    // Puts separator_ only between sections, never before the first or after the last, so each
    // caller adds the one toward its neighbour.
    std::string Joined(const std::vector<std::string>& sections) const {
        std::string joined;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            joined += (i == 0 ? "" : std::string(separator_)) + sections[i];
        }
        return joined;
    }

    // The compact form: the values under their sub-index in [xxxxValue].
    void WriteCompact(const CompactObject& compact, const std::vector<Written>& written) {
        // highest only grows from CompactSubObj, so CompactSubObj is rewritten only when a
        // signature lies beyond it: CompactSubObj=3 and sub-index 5 give CompactSubObj=5.
        std::uint8_t highest = compact.highestSubIndex;
        if (compact.values) {
            // Counts the existing value keys, meaning those whose name reads as a number.
            // NrOfEntries then becomes that count plus the added lines, whatever the file stated:
            // "1=" and "2=" plus a new "3=" give NrOfEntries=3.
            std::size_t entries = 0;
            for (const DcfKey& key : compact.values->keys) {
                const check::ValueNumber number = ParseDcfNumber(key.name, std::nullopt);
                entries += number.status == check::ValueNumber::Status::Read ? 1 : 0;
            }
            std::string added;
            for (const Written& one : written) {
                highest = std::max(highest, one.subIndex);
                if (const DcfKey* key = compact.Value(one.subIndex)) {
                    SetKey(*compact.values, key->name, one.value);
                } else {
                    added += Line(std::to_string(one.subIndex), one.value);
                    ++entries;
                }
            }
            // The new value lines go in as one edit after the last key. Where NrOfEntries is
            // missing, the SetKey made next lands after them, since edits at one offset keep their
            // order.
            if (!added.empty()) {
                edits_.push_back({compact.values->keysEnd, 0, AfterKeys(*compact.values, added)});
            }
            SetKey(*compact.values, "NrOfEntries", std::to_string(entries));
        } else {
            // With no [xxxxValue] yet, one is made holding only these values. It is named from the
            // object's section name as the file spells it and placed right after the object's
            // keys.
            std::string values = Header(std::string(compact.object->name) + "Value") +
                                 Line("NrOfEntries", std::to_string(written.size()));
            for (const Written& one : written) {
                highest = std::max(highest, one.subIndex);
                values += Line(std::to_string(one.subIndex), one.value);
            }
            edits_.push_back({compact.object->keysEnd, 0,
                              AfterKeys(*compact.object, std::string(separator_) + values)});
        }
        if (highest != compact.highestSubIndex) {
            SetKey(*compact.object, "CompactSubObj", std::to_string(highest));
        }
    }

    // Written out by sub-index: each value in its own section, sub-index 0 and SubNumber
    // counted up to what the object then holds.
    void WriteSubIndices(std::uint16_t index, const std::vector<Written>& written) {
        // present is ordered by sub-index, so its last entry is the highest sub-index the file
        // already has; an object with none starts from 0.
        std::map<std::uint8_t, const DcfSection*> present = sections_.SubIndices(index);
        std::size_t added = 0;
        std::uint8_t highest = present.empty() ? 0 : present.rbegin()->first;
        // Values of the sections that exist first, sub-index 0 included: a section added
        // behind one of them goes in at the same place, and must not take its new key.
        for (const Written& one : written) {
            highest = std::max(highest, one.subIndex);
            if (const DcfSection* section = sections_.At({index, one.subIndex})) {
                SetKey(*section, "ParameterValue", one.value);
            }
        }
        // Sub-index 0 is raised to the highest sub-index now written, before any section is
        // inserted, for the same ordering reason as the values above.
        const DcfSection* highestSection = sections_.At({index, std::uint8_t{0}});
        if (highestSection) {
            SetHighestSubIndex(*highestSection, highest);
        }
        // A sub-index without a section gets a new one after its nearest lower neighbour. Example:
        // with present {0, 1, 3} and sub-index 2, lower_bound finds 3, prev gives 1, and the new
        // section follows sub-index 1's section.
        for (const Written& one : written) {
            if (sections_.At({index, one.subIndex})) {
                continue;
            }
            // After the sub-index below it, else after the object's own section.
            auto below = present.lower_bound(one.subIndex);
            const DcfSection* before = below == present.begin()
                                           ? sections_.At({index, std::nullopt})
                                           : std::prev(below)->second;
            // This case arises only without an object section. HoldsObject then found one of the
            // object's sub-index sections, so present is not empty.
            if (!before) {
                before = present.begin()->second; // no object section yet: it comes first
            }
            edits_.push_back(
                {before->keysEnd, 0,
                 AfterKeys(*before, std::string(separator_) + SubIndexSection(index, one))});
            ++added;
        }
        // A missing sub-index 0 is created below, so it counts as added too.
        if (!highestSection) {
            ++added;
        }
        // The total for a newly made object section: the existing sub-index sections plus those
        // added.
        const std::size_t subIndices = present.size() + added;
        const DcfSection* object = sections_.At({index, std::nullopt});
        if (object) {
            // Counted up by what was added, so a file's own way of counting stays.
            if (const DcfKey* subNumber = object->Key("SubNumber"); subNumber && added > 0) {
                // Example: SubNumber=3, one new sub-index section and a missing sub-index 0 give
                // 5. An unreadable SubNumber is replaced by the total instead.
                const check::ValueNumber number = ParseDcfNumber(subNumber->value, std::nullopt);
                SetKey(*object, "SubNumber",
                       std::to_string(number.status == check::ValueNumber::Status::Read
                                          ? static_cast<std::size_t>(number.value) + added
                                          : subIndices));
            }
            // The new sub-index 0 follows the object's keys. Edits at that offset keep their
            // order, so it lands after any sub-index sections already inserted there.
            if (!highestSection) {
                edits_.push_back({object->keysEnd, 0,
                                  AfterKeys(*object, std::string(separator_) +
                                                         HighestSubIndexSection(index, highest))});
            }
            return;
        }
        // Sub-index sections without their object: the object's section, and sub-index 0
        // where it is missing too, go before the first of them.
        std::vector<std::string> sections{ObjectSection(index, subIndices)};
        if (!highestSection) {
            sections.push_back(HighestSubIndexSection(index, highest));
        }
        const DcfSection* first = sections_.FirstOfObject(index);
        // The new sections go in front of the header of the object's first section, with a
        // separator toward it.
        edits_.push_back({first->begin, 0, Joined(sections) + std::string(separator_)});
        // A newly made object section may be missing from the object lists, so it is queued for
        // them.
        ListObject(index);
    }

    // Both ParameterValue and DefaultValue are raised where present, never lowered: DefaultValue=2
    // with highest 5 becomes 5, while ParameterValue=7 stays 7. An unreadable value is replaced.
    // With neither key, ParameterValue is added.
    void SetHighestSubIndex(const DcfSection& section, std::uint8_t highest) {
        bool set = false;
        for (const std::string_view key : {"ParameterValue", "DefaultValue"}) {
            if (const DcfKey* found = section.Key(key)) {
                const check::ValueNumber number = ParseDcfNumber(found->value, std::nullopt);
                if (number.status != check::ValueNumber::Status::Read || number.value < highest) {
                    SetKey(section, key, std::to_string(highest));
                }
                set = true;
            }
        }
        if (!set) {
            SetKey(section, "ParameterValue", std::to_string(highest));
        }
    }

    // The whole object, after the last section of the highest object below it, in
    // sub-index sections, which every reader reads.
    void AddObject(std::uint16_t index, const std::vector<Written>& written) {
        // SubNumber counts the written sub-indices plus sub-index 0.
        std::uint8_t highest = 0;
        for (const Written& one : written) {
            highest = std::max(highest, one.subIndex);
        }
        std::vector<std::string> added{ObjectSection(index, written.size() + 1),
                                       HighestSubIndexSection(index, highest)};
        for (const Written& one : written) {
            added.push_back(SubIndexSection(index, one));
        }
        std::optional<DcfSection> after;
        std::uint16_t afterIndex = 0;
        std::optional<DcfSection> before;
        // One pass in file order. after ends as the last section, in file order, of the highest
        // object below index, counting compact [xxxxValue] and [xxxxName]. before ends as the
        // first section of any object above it. Example: 0x1381, then [1381Value], then 0x1400,
        // around a new 0x1390, puts it after [1381Value].
        for (const DcfSection& section : sections_.All()) {
            const std::optional<std::uint16_t> object = ObjectOf(section.name);
            if (object && *object < index && (!after || *object >= afterIndex)) {
                after = section;
                afterIndex = *object;
            } else if (object && *object > index && !before) {
                before = section;
            }
        }
        // Write runs by ascending index and edits at one offset keep their order, so two objects
        // added after the same section appear in ascending order.
        if (after) {
            edits_.push_back(
                {after->keysEnd, 0, AfterKeys(*after, std::string(separator_) + Joined(added))});
        } else {
            // The objects being signed stand somewhere, so above it where not below.
            edits_.push_back({before->begin, 0, Joined(added) + std::string(separator_)});
        }
        ListObject(index);
    }

    // The object's entry in [OptionalObjects], where the file lists its objects and does
    // not list this one yet; all such entries go in at once, counted on from the list's.
    void ListObject(std::uint16_t index) {
        // An object found in any of the three lists counts as listed, and nothing is queued. The
        // SupportedObjects line is skipped by its line number, since its count could equal the
        // index. Without [OptionalObjects], a queued object is never written to a list.
        for (const std::string_view list :
             {"MandatoryObjects", "OptionalObjects", "ManufacturerObjects"}) {
            const DcfSection* section = sections_.Named(list);
            if (!section) {
                continue;
            }
            const DcfKey* supported = section->Key("SupportedObjects");
            for (const DcfKey& key : section->keys) {
                const check::ValueNumber number = ParseDcfNumber(key.value, std::nullopt);
                if ((!supported || key.line != supported->line) &&
                    number.status == check::ValueNumber::Status::Read && number.value == index) {
                    return;
                }
            }
        }
        // The queue stays free of repeats and keeps the order in which objects were first queued.
        if (std::find(unlisted_.begin(), unlisted_.end(), index) == unlisted_.end()) {
            unlisted_.push_back(index);
        }
    }

    // New entries are numbered on from the larger of the highest numeric key and SupportedObjects.
    // Example: SupportedObjects=3 with keys 1 to 3 and two queued objects give "4=" and "5=" and
    // then SupportedObjects=5.
    void ListAddedObjects() {
        const DcfSection* optional = sections_.Named("OptionalObjects");
        if (!optional || unlisted_.empty()) {
            return;
        }
        std::int64_t count = 0;
        for (const DcfKey& key : optional->keys) {
            const check::ValueNumber number = ParseDcfNumber(key.name, std::nullopt);
            count = number.status == check::ValueNumber::Status::Read
                        ? std::max(count, number.value)
                        : count;
        }
        if (const DcfKey* supported = optional->Key("SupportedObjects")) {
            const check::ValueNumber number = ParseDcfNumber(supported->value, std::nullopt);
            count = number.status == check::ValueNumber::Status::Read
                        ? std::max(count, number.value)
                        : count;
        }
        std::string lines;
        for (const std::uint16_t index : unlisted_) {
            lines += Line(std::to_string(++count), HexText(index, 4));
        }
        // Cleared, so a second Result adds no entries again and returns the same text.
        unlisted_.clear();
        // Made before the numbered lines: where SupportedObjects is missing, it goes in at keysEnd
        // ahead of them.
        SetKey(*optional, "SupportedObjects", std::to_string(count));
        edits_.push_back({optional->keysEnd, 0, AfterKeys(*optional, lines)});
    }

    const DcfSections& sections_;
    std::string_view text_;
    std::string_view lineEnd_;
    std::string_view separator_;
    // Offsets into the original text, gathered across all objects and applied only in Result.
    std::vector<Edit> edits_;
    // Objects given new sections but no list entry yet, waiting for ListAddedObjects.
    std::vector<std::uint16_t> unlisted_;
};

} // namespace

std::string SignDcf(std::string_view text, const check::ConfigurationCheck& check) {
    if (!check.findings.empty()) {
        throw std::logic_error("SignDcf: the configuration has findings");
    }
    // A std::map, so objects are written in ascending index order, and all sub-indices of one
    // object go to a single Write.
    std::map<std::uint16_t, std::vector<Written>> byObject;
    for (const check::SignatureCheck& signature : check.signatures) {
        if (signature.absent) {
            continue;
        }
        if (!signature.computed) {
            throw std::logic_error("SignDcf: a signature was not computed");
        }
        if (signature.Matches()) {
            continue; // a stored value that is right stays as it was written
        }
        const check::ObjectAddress& address = signature.block->signature;
        // The signature address is dereferenced for its sub-index, so each signature block must
        // name one.
        byObject[address.index].push_back({*address.subIndex,
                                           FormatSignature(*signature.computed).hex,
                                           signature.block->description});
    }
    // With nothing to write, the text comes back as it is, without being split into sections.
    if (byObject.empty()) {
        return std::string(text);
    }
    // sections must outlive signer, which keeps a reference to it.
    const DcfSections sections(text);
    Signer signer(sections);
    for (const auto& [index, written] : byObject) {
        signer.Write(index, written);
    }
    return signer.Result();
}

} // namespace tessarel::dcf
