#include "cli/Report.h"

#include "cli/JsonText.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tessarel::cli {
namespace {

constexpr std::size_t kShownTextLimit = 80;

void AppendHexBytes(std::string& out, std::span<const std::uint8_t> bytes) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            out.push_back(' ');
        }
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0F]);
    }
}

} // namespace

// A very long text is cut, since the message only has to let the user find it.
std::string ShownText(std::string_view text) {
    const bool plain =
        !text.empty() && text.size() <= kShownTextLimit &&
        std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
    if (plain) {
        return std::string(text);
    }
    std::string shown;
    AppendJsonString(shown, text.substr(0, kShownTextLimit));
    if (text.size() > kShownTextLimit) {
        shown += " (" + std::to_string(text.size()) + " bytes in all)";
    }
    return shown;
}

std::string QuotedWord(std::string_view word) {
    const std::string shown = ShownText(word);
    return shown == word ? "'" + shown + "'" : shown;
}

std::string RefusalMessage(const FieldRule& rule, std::string_view text) {
    return std::string(rule.parameter) + ": " + ShownText(text) +
           " is not accepted: " + std::string(rule.accepted.description);
}

void AppendPlainResult(std::string& out, const PassResult& result, bool withRecord) {
    out += result.texts.hex;
    out.push_back(' ');
    out += std::to_string(result.signature);
    out.push_back('\n');
    if (withRecord) {
        AppendHexBytes(out, result.Record());
        out.push_back('\n');
    }
}

void AppendJsonResult(std::string& out, const CalculationRequest& request, const PassResult& result,
                      std::optional<std::size_t> line) {
    out += '{';
    if (line) {
        out += "\"line\":" + std::to_string(*line) + ',';
    }
    out += "\"page\":";
    AppendJsonString(out, request.pageName);
    out += ",\"signature\":{\"hex\":\"" + result.texts.hex +
           "\",\"value\":" + std::to_string(result.signature) + "},\"record\":\"";
    AppendHexBytes(out, result.Record());
    out += "\",\"fields\":[";
    const std::span<const FieldRule> rules = request.Rules();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const FieldOutcome& field = result.fields[i];
        out += i == 0 ? "{\"name\":" : ",{\"name\":";
        AppendJsonString(out, rules[i].parameter);
        out += ",\"text\":";
        AppendJsonString(out, request.texts[i]);
        out += ",\"value\":" + std::to_string(field.value);
        out += field.refused ? ",\"accepted\":false,\"resetText\":" : ",\"accepted\":true";
        if (field.refused) {
            AppendJsonString(out, rules[i].resetText);
        }
        out += '}';
    }
    out += "]}\n";
}

} // namespace tessarel::cli
