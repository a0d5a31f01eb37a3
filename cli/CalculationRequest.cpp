#include "cli/CalculationRequest.h"

#include "cli/Report.h"

#include <algorithm>

namespace tessarel::cli {
namespace {

constexpr std::array<std::string_view, kPageCount> MakePageNames() {
    std::array<std::string_view, kPageCount> names{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = kPages[i].name;
    }
    return names;
}

constexpr std::array<std::string_view, kPageCount> kPageNames = MakePageNames();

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
    for (const std::string_view name : kPageNames) {
        list += list.empty() ? "" : ", ";
        list += name;
    }
    return list;
}

} // namespace

std::span<const std::string_view> PageNames() {
    return kPageNames;
}

CalculationRequest ParseCalculation(std::span<const std::string_view> words) {
    if (words.empty()) {
        throw UsageError("no page given (one of " + PageList() + ")");
    }
    const auto page = std::find(kPageNames.begin(), kPageNames.end(), words[0]);
    if (page == kPageNames.end()) {
        throw UsageError("unknown page " + QuotedWord(words[0]) + " (one of " + PageList() + ")");
    }
    CalculationRequest request;
    request.page = static_cast<int>(page - kPageNames.begin());
    request.pageName = *page;
    const std::span<const FieldRule> rules = request.Rules();
    std::array<bool, kMaxFieldsPerPage> named{};
    for (std::size_t i = 0; i < rules.size(); ++i) {
        request.texts[i] = rules[i].defaultText;
    }
    for (const std::string_view word : words.subspan(1)) {
        const std::size_t equals = word.find('=');
        if (equals == std::string_view::npos) {
            throw UsageError(QuotedWord(word) + " is not NAME=TEXT");
        }
        const std::string_view name = word.substr(0, equals);
        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [&](const FieldRule& r) { return r.parameter == name; });
        if (rule == rules.end()) {
            throw UsageError("page " + std::string(request.pageName) + " has no parameter " +
                             QuotedWord(name) + " (it has " + ParameterList(rules) + ")");
        }
        const auto index = static_cast<std::size_t>(rule - rules.begin());
        if (named[index]) {
            throw UsageError("parameter " + QuotedWord(name) + " given twice");
        }
        named[index] = true;
        request.texts[index] = word.substr(equals + 1);
    }
    return request;
}

PassResult Calculate(const CalculationRequest& request) {
    return CalculateSignature(request.page, std::span(request.texts).first(request.Rules().size()));
}

} // namespace tessarel::cli
