#include "cli/Report.h"

#include "cli/JsonWriter.h"
#include "encoding/AsciiText.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace tessarel::cli {
namespace {

void AppendHexBytes(std::string& out, std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            out.push_back(' ');
        }
        AppendHexDigits(out, bytes[i], 2);
    }
}

} // namespace

void AppendRefusalMessage(std::string& out, const FieldRule& rule, std::string_view text) {
    out += rule.parameter;
    out += ": ";
    out += ShownText(text);
    out += " is not accepted: ";
    out += rule.accepted.description;
}

void AppendPlainResult(std::string& out, const PassResult& result, bool withRecord) {
    std::array<char, 16> line{};
    char* end = std::copy(result.texts.hex.begin(), result.texts.hex.end(), line.data());
    *end++ = ' ';
    end = std::to_chars(end, line.data() + line.size(), result.signature).ptr;
    *end++ = '\n';
    out.append(line.data(), end);
    if (withRecord) {
        AppendHexBytes(out, result.Record());
        out.push_back('\n');
    }
}

void AppendJsonResult(std::string& out, const CalculationRequest& request, const PassResult& result,
                      std::optional<std::size_t> line) {
    JsonWriter json(out);
    json.BeginObject();
    if (line) {
        json.Key("line").Number(*line);
    }
    json.Key("page").String(request.pageName);
    json.Key("signature").BeginObject();
    json.Key("hex").String(result.texts.hex).Key("value").Number(result.signature);
    json.EndObject();
    std::string record;
    AppendHexBytes(record, result.Record());
    json.Key("record").String(record);
    json.Key("fields").BeginArray();
    const std::span<const FieldRule> rules = request.Rules();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const FieldOutcome& field = result.fields[i];
        json.BeginObject();
        json.Key("name").String(rules[i].parameter);
        json.Key("text").String(request.texts[i]);
        json.Key("value").Number(field.value);
        json.Key("accepted").Bool(!field.refused);
        if (field.refused) {
            json.Key("resetText").String(rules[i].resetText);
        }
        json.EndObject();
    }
    json.EndArray().EndObject();
    out.push_back('\n');
}

} // namespace tessarel::cli
