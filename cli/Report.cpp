#include "cli/Report.h"

#include "cli/JsonWriter.h"
#include "encoding/AsciiText.h"
#include "signature/SrdoRules.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace tessarel::cli {
namespace {

// A record's bytes in hexadecimal, a blank between two: "01 19 00".
using RecordText = std::array<char, 3 * kSignatureRecordCapacity>;

std::string_view HexBytes(std::span<const std::uint8_t> bytes, RecordText& text) {
    char* at = text.data();
    for (const std::uint8_t byte : bytes) {
        *at++ = HexDigit(byte >> 4);
        *at++ = HexDigit(byte);
        *at++ = ' ';
    }
    return {text.data(), bytes.empty() ? 0 : 3 * bytes.size() - 1};
}

} // namespace

void AppendRefusalMessage(std::string& out, const FieldRule& rule, std::string_view text) {
    out += rule.parameter;
    out += ": ";
    out += ShownText(text);
    out += " is not accepted: ";
    out += rule.accepted.description;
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
    std::array<char, 16> line{};
    char* end = std::copy(result.texts.hex.begin(), result.texts.hex.end(), line.data());
    *end++ = ' ';
    end = std::to_chars(end, line.data() + line.size(), result.signature).ptr;
    *end++ = '\n';
    out.append(line.data(), end);
    if (withRecord) {
        RecordText record;
        out += HexBytes(result.Record(), record);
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
    RecordText record;
    json.Key("record").String(HexBytes(result.Record(), record));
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
