#include "signature/CalculationPass.h"

#include <algorithm>
#include <stdexcept>

namespace tessarel {
namespace {

template <class Char>
PassResult CalculateOver(int page, std::span<const std::basic_string_view<Char>> texts) {
    const std::span<const FieldRule> rules = FieldsOfPage(page);
    if (texts.size() != rules.size()) {
        throw std::invalid_argument("CalculateSignature: wrong number of field texts");
    }
    PassResult result;
    std::array<std::int64_t, kMaxFieldsPerPage> values{};
    for (std::size_t i = 0; i < rules.size(); ++i) {
        result.fields[i] = ValidateField(rules[i], ConvertFieldText(texts[i], rules[i].conversion));
        values[i] = result.fields[i].value;
    }
    result.fieldCount = rules.size();
    SignRecord(page, std::span(values).first(rules.size()), result);
    FormatSignature(result.signature, result.texts);
    return result;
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
