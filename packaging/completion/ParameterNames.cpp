// Prints the command line's pages, one a line, each followed by its parameter
// names, for the build to write them into the shell completion.
#include "cli/CalculationRequest.h"

#include <iostream>

int main() {
    for (const std::string_view page : tessarel::cli::PageNames()) {
        std::cout << page;
        const std::string_view words[] = {page};
        for (const tessarel::FieldRule& rule : tessarel::cli::ParseCalculation(words).Rules()) {
            std::cout << ' ' << rule.parameter;
        }
        std::cout << '\n';
    }
}
