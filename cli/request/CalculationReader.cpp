/*
 * Turns a calculation reader's refusal into a usage error. Refuse records which refusal a word
 * met, and Throw, reached through Finish, builds a UsageError naming the valid choices, so no
 * message text is made while words read well.
 */
#include "cli/request/CalculationReader.h"

#include "cli/messages/ExitStatus.h"
#include "cli/messages/ShownText.h"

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
    refused_ = word;
    // Before any page is read, a refused word can only be an unknown page.
    if (!paged_) {
        paged_ = true;
        refusal_ = Refusal::UnknownPage;
    } else if (equals == std::string_view::npos) {
        refusal_ = Refusal::NoEquals;
    } else {
        refused_ = word.substr(0, equals);
        // The name is looked up again. Add refused it, so a name the page does have must already
        // have had its bit cleared, which means it was given twice.
        const auto page = static_cast<std::size_t>(request_.page);
        refusal_ =
            names::Find(names::kParameterSlots[page], refused_, word.data() + word.size()) < 0
                ? Refusal::UnknownName
                : Refusal::GivenTwice;
    }
}

void CalculationReader::Throw() const {
    switch (refusal_) {
    case Refusal::None:
        break;
    case Refusal::UnknownPage:
        throw UsageError("unknown page " + QuotedWord(refused_) + " (one of " + PageList() + ")");
    case Refusal::NoEquals:
        throw UsageError(QuotedWord(refused_) + " is not NAME=TEXT");
    case Refusal::UnknownName:
        throw UsageError("page " + std::string(request_.pageName) + " has no parameter " +
                         QuotedWord(refused_) + " (it has " + ParameterList(request_.Rules()) +
                         ")");
    case Refusal::GivenTwice:
        throw UsageError("parameter " + QuotedWord(refused_) + " given twice");
    }
    // Reached only with Refusal::None, that is from Finish when no word was given at all.
    throw UsageError("no page given (one of " + PageList() + ")");
}

} // namespace tessarel::cli
