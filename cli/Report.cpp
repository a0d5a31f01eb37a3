#include "cli/Report.h"

#include "cli/JsonWriter.h"
#include "encoding/AsciiText.h"
#include "signature/SrdoRules.h"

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

std::string RefusalMessage(const FieldRule& rule, std::string_view text) {
    return std::string(rule.parameter) + ": " + ShownText(text) +
           " is not accepted: " + std::string(rule.accepted.description);
}

std::optional<std::string> CobIdPairWarning(int page, const PassResult& result) {
    const std::optional<std::size_t> first = FieldPosition(page, "cob-id1");
    const std::optional<std::size_t> second = FieldPosition(page, "cob-id2");
    if (!IsSrdoPage(page) || !first || !second) {
        return std::nullopt;
    }
    const std::int64_t cobId1 = result.fields[*first].value;
    const std::int64_t cobId2 = result.fields[*second].value;
    if (cobId2 == PairedCobId2(cobId1)) {
        return std::nullopt;
    }
    return "cob-id2: " + HexText(static_cast<std::uint64_t>(cobId2)) + " is not cob-id1 + 1 (" +
           HexText(static_cast<std::uint64_t>(cobId1)) +
           " + 1 = " + HexText(static_cast<std::uint64_t>(PairedCobId2(cobId1))) +
           "): the device refuses an SRDO whose COB-IDs are not consecutive";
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
