// What the parameter table must hold, checked as it is compiled.
#include "signature/FieldRules.h"

namespace tessarel {
namespace {

// Every text the program itself puts into a field is one it accepts; a field
// without a reset text accepts every value.
constexpr bool TextsAreAccepted(const FieldRule& rule) {
    const std::int64_t everyValue = rule.conversion == Conversion::Signed ? 0x7FFFFFFF : 0xFFFFFFFF;
    const bool resetAccepted =
        rule.resetText.empty() ? rule.accepted.minimum == 0 && rule.accepted.maximum == everyValue
                               : IsAccepted(rule, rule.Substitute());
    return IsAccepted(rule, ConvertFieldText(rule.defaultText, rule.conversion)) && resetAccepted &&
           FitsIn(rule.accepted.maximum, rule.recordWidth);
}

// Each byte before the mapping is written by exactly one parameter (of 1, 2 or 4
// bytes) or constant.
constexpr bool RecordSlotsFillTheRecord(const PageRules& page) {
    std::array<int, kSignatureRecordCapacity> writers{};
    if (page.parameterBytes > writers.size()) {
        return false;
    }
    for (const FieldRule& rule : page.fields) {
        const bool storableWidth =
            rule.recordWidth == 1 || rule.recordWidth == 2 || rule.recordWidth == 4;
        if (!storableWidth || rule.recordOffset + rule.recordWidth > page.parameterBytes) {
            return false;
        }
        for (std::size_t i = 0; i < rule.recordWidth; ++i) {
            ++writers[rule.recordOffset + i];
        }
    }
    for (const RecordConstant& constant : page.constants) {
        if (constant.offset >= page.parameterBytes) {
            return false;
        }
        ++writers[constant.offset];
    }
    for (std::size_t i = 0; i < page.parameterBytes; ++i) {
        if (writers[i] != 1) {
            return false;
        }
    }
    return page.RecordLength(page.fixedMapping.size()) <= kSignatureRecordCapacity;
}

// Whether two fields of the page are alike in the way same compares them.
template <class Same> constexpr bool TwoFieldsAlike(const PageRules& page, Same same) {
    for (std::size_t i = 0; i < page.fields.size(); ++i) {
        for (std::size_t j = i + 1; j < page.fields.size(); ++j) {
            if (same(page.fields[i], page.fields[j])) {
                return true;
            }
        }
    }
    return false;
}

// A device file holds each parameter under a sub-index of its own.
constexpr bool SubIndicesAreUnique(const PageRules& page) {
    return !TwoFieldsAlike(
        page, [](const FieldRule& a, const FieldRule& b) { return a.subIndex == b.subIndex; });
}

constexpr bool NamesAreUnique(const PageRules& page) {
    return !TwoFieldsAlike(page, [](const FieldRule& a, const FieldRule& b) {
        return a.parameter == b.parameter || a.name == b.name;
    });
}

constexpr bool SignaturesAreUnique() {
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        for (std::size_t j = i + 1; j < kPages.size(); ++j) {
            if (kPages[i].signatureObject == kPages[j].signatureObject &&
                kPages[i].signatureSubIndex == kPages[j].signatureSubIndex) {
                return false;
            }
        }
    }
    return true;
}

constexpr bool EveryPage(bool (*holds)(const PageRules&)) {
    for (const PageRules& page : kPages) {
        if (!holds(page)) {
            return false;
        }
    }
    return true;
}

constexpr bool FieldCountFits(const PageRules& page) {
    return !page.fields.empty() && page.fields.size() <= kMaxFieldsPerPage &&
           (page.mappingObject == 0) == page.fixedMapping.empty();
}

constexpr bool EveryTextIsAccepted(const PageRules& page) {
    for (const FieldRule& rule : page.fields) {
        if (!TextsAreAccepted(rule)) {
            return false;
        }
    }
    return true;
}

static_assert(EveryPage(FieldCountFits), "a page has no fields, too many, or half a mapping");
static_assert(EveryPage(EveryTextIsAccepted), "a default, substitute or reset text is refused");
static_assert(EveryPage(RecordSlotsFillTheRecord),
              "record slots overlap, leave a gap, overflow or are not 1, 2 or 4 bytes wide");
static_assert(EveryPage(SubIndicesAreUnique), "two parameters share a sub-index");
static_assert(EveryPage(NamesAreUnique), "two parameters of a page share a name");
static_assert(SignaturesAreUnique(), "two pages store their signature in one place");

} // namespace
} // namespace tessarel
