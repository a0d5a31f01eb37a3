/*
 * Parses a calculation by passing each word, its first '=' and its own end as the readable bound
 * to a CalculationReader, whose Finish throws for the first refused word.
 */
#include "cli/request/CalculationRequest.h"

#include "cli/request/CalculationReader.h"

namespace tessarel::cli {

std::span<const std::string_view> PageNames() {
    return names::kPageNames;
}

CalculationRequest ParseCalculation(std::span<const std::string_view> words) {
    CalculationRequest request;
    CalculationReader reader(request);
    for (const std::string_view word : words) {
        reader.Add(word, word.find('='), word.data() + word.size());
    }
    reader.Finish();
    return request;
}

} // namespace tessarel::cli
