/*
 * Feeds each word to a CalculationReader, along with the position of its '=', then calls Finish.
 * Calculate passes on only the texts for the page's fields.
 */
#include "cli/CalculationRequest.h"

#include "cli/CalculationReader.h"

namespace tessarel::cli {

std::span<const std::string_view> PageNames() {
    return names::kPageNames;
}

CalculationRequest ParseCalculation(std::span<const std::string_view> words) {
    CalculationRequest request;
    CalculationReader reader(request);
    for (const std::string_view word : words) {
        reader.Add(word, word.find('='));
    }
    reader.Finish();
    return request;
}

PassResult Calculate(const CalculationRequest& request) {
    return CalculateSignature(request.page, std::span(request.texts).first(request.Rules().size()));
}

} // namespace tessarel::cli
