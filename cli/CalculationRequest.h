#pragma once

#include "cli/Vocabulary.h"
#include "signature/CalculationPass.h"
#include "signature/FieldRules.h"

#include <array>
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
