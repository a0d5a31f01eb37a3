#include "signature/CalculationPass.h"

#include "signature/CompiledPage.h"
#include "signature/PageRecord.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace tessarel {
namespace {

// What each page's default texts come to, read once: a request that leaves a field alone
// hands over the table's own text, which then need not be read again.
constexpr std::array<std::array<FieldOutcome, kMaxFieldsPerPage>, kPageCount> kDefaultOutcomes =
    [] {
        std::array<std::array<FieldOutcome, kMaxFieldsPerPage>, kPageCount> outcomes{};
        for (std::size_t page = 0; page < outcomes.size(); ++page) {
            const std::span<const FieldRule> rules = kPages[page].fields;
            for (std::size_t i = 0; i < rules.size(); ++i) {
                outcomes[page][i] = ValidateField(
                    rules[i], ConvertFieldText(rules[i].defaultText, rules[i].conversion));
            }
        }
        return outcomes;
    }();

// The table's very default text, not one that reads alike; a text in UTF-16 never is.
template <class Char>
bool IsTheDefaultText(std::basic_string_view<Char> text, const FieldRule& rule) {
    if constexpr (std::is_same_v<Char, char>) {
        return text.data() == rule.defaultText.data() && text.size() == rule.defaultText.size();
    } else {
        return false;
    }
}

template <int Page, std::size_t Field, class Char>
FieldOutcome OutcomeOf(std::basic_string_view<Char> text) {
    constexpr const FieldRule& rule = kPageRules<Page>.fields[Field];
    if (IsTheDefaultText(text, rule)) {
        return kDefaultOutcomes[Page][Field];
    }
    // ValidateField, with the reset text's value read as this is compiled.
    constexpr FieldOutcome kRefused{rule.Substitute(), true};
    const std::int64_t value = field_text::Convert(text, rule.conversion);
    return IsAccepted(rule, value) ? FieldOutcome{value, false} : kRefused;
}

// The pass over one page, its record started from the page's template; taken at once,
// the template leaves the record's zeros unwritten.
template <int Page, class Char>
PassResult PassOverPage(std::span<const std::basic_string_view<Char>> texts) {
    constexpr std::size_t kCount = kFieldCount<Page>;
    if (texts.size() != kCount) {
        throw std::invalid_argument("CalculateSignature: wrong number of field texts");
    }
    PassResult result;
    result.record = page_record::kRecordTemplates[Page];
    result.fieldCount = kCount;
    std::array<std::int64_t, kCount> values;
    ForEachIndex<kCount>([&](auto field) {
        constexpr std::size_t kField = decltype(field)::value;
        result.fields[kField] = OutcomeOf<Page, kField>(texts[kField]);
        values[kField] = result.fields[kField].value;
    });
    page_record::PutPageFields<Page>(values, result.record);
    page_record::SignBuiltPage<Page>(result);
    FormatSignature(result.signature, result.texts);
    return result;
}

template <class Char>
PassResult CalculateOver(int page, std::span<const std::basic_string_view<Char>> texts) {
    return VisitPage(
        page, [&](auto onPage) { return PassOverPage<decltype(onPage)::value>(texts); },
        [&] {
            if (!texts.empty()) {
                throw std::invalid_argument("CalculateSignature: wrong number of field texts");
            }
            PassResult result;
            SignRecord(page, {}, result);
            FormatSignature(result.signature, result.texts);
            return result;
        });
}

} // namespace

PassResult CalculateSignature(int page, std::span<const std::u16string_view> texts) {
    return CalculateOver(page, texts);
}

PassResult CalculateSignature(int page, std::span<const std::string_view> texts) {
    return CalculateOver(page, texts);
}

PassResult CalculateSignature(int page, std::span<const std::u16string> texts) {
    std::array<std::u16string_view, kMaxFieldsPerPage> views{};
    if (texts.size() > views.size()) {
        throw std::invalid_argument("CalculateSignature: wrong number of field texts");
    }
    std::copy(texts.begin(), texts.end(), views.begin());
    return CalculateSignature(page, std::span(views).first(texts.size()));
}

} // namespace tessarel
