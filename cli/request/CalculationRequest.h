#pragma once

#include "signature/CalculationPass.h"
#include "signature/FieldRules.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tessarel::cli {

struct CalculationRequest {
    int page = Srdo1Page;
    std::string_view pageName;
    // One text per field of the page, in calculation order; the field's default
    // text where the request does not name it. Views into the words parsed, which
    // must outlive the request, or into the page's table.
    std::array<std::string_view, kMaxFieldsPerPage> texts;
    // A bit for each field the reader left at its default text, so that an answer can
    // write such a field from what it made of the default once. A request made otherwise
    // leaves it 0, and a change of a text must clear its bit.
    std::uint32_t defaulted = 0;
    static_assert(kMaxFieldsPerPage <= 32, "a bit for each field");

    std::span<const FieldRule> Rules() const { return FieldsOfPage(page); }
};

// The page names the command line knows, in page order.
std::span<const std::string_view> PageNames();

// words: PAGE, then NAME=TEXT for any of the page's parameters. Throws UsageError.
// The request's texts are views into words.
CalculationRequest ParseCalculation(std::span<const std::string_view> words);

// The window's calculation pass over the request's texts (UTF-8, read as UTF-16). Inline,
// since a batch makes one call of it a line.
inline PassResult Calculate(const CalculationRequest& request) {
    return CalculateSignature(request.page, std::span(request.texts).first(request.Rules().size()));
}

} // namespace tessarel::cli
