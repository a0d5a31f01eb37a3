/*
 * Builds the usage message for a word the reader refused, and throws it. The first refusal before
 * any page has been accepted counts as an unknown page. Any later one is put down to its form, an
 * unknown name or a repeat.
 */
#include "cli/CalculationReader.h"

namespace tessarel::cli {
namespace {

std::string ParameterList(std::span<const FieldRule> rules) {
    std::string list;
    for (const FieldRule& rule : rules) {
        list += list.empty() ? "" : ", ";
        list += rule.parameter;
    }
    return list;
}

std::string PageList() {
    std::string list;
    for (const std::string_view name : names::kPageNames) {
        list += list.empty() ? "" : ", ";
        list += name;
    }
    return list;
}

} // namespace

void CalculationReader::Refuse(std::string_view word, std::size_t equals) {
    if (!paged_) {
        paged_ = true;
        // Setting paged_ makes later refused words be judged as parameters rather than as page
        // names.
        refusal_ = "unknown page " + QuotedWord(word) + " (one of " + PageList() + ")";
    } else if (equals == std::string_view::npos) {
        refusal_ = QuotedWord(word) + " is not NAME=TEXT";
    } else if (const std::string_view name(word.data(), equals);
               names::Find(names::kParameterSlots[static_cast<std::size_t>(request_.page)], name,
                           word.data() + word.size()) < 0) {
        refusal_ = "page " + std::string(request_.pageName) + " has no parameter " +
                   QuotedWord(name) + " (it has " + ParameterList(request_.Rules()) + ")";
    } else {
        refusal_ = "parameter " + QuotedWord(name) + " given twice";
    }
}

void CalculationReader::Throw() const {
    // With no page given, the page list is shown in place of any refusal.
    throw UsageError(paged_ ? refusal_ : "no page given (one of " + PageList() + ")");
}

} // namespace tessarel::cli
