#include "cli/Report.h"

#include "cli/JsonText.h"
#include "cli/StringTail.h"
#include "encoding/AsciiText.h"
#include "signature/SrdoRules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <vector>

namespace tessarel::cli {
namespace {

// Each byte's two hexadecimal digits and a blank, four bytes apart so that one move
// writes them.
constexpr std::array<std::array<char, 4>, 256> kByteTexts = [] {
    std::array<std::array<char, 4>, 256> texts{};
    for (unsigned byte = 0; byte < texts.size(); ++byte) {
        texts[byte] = {HexDigit(byte >> 4), HexDigit(byte), ' ', ' '};
    }
    return texts;
}();

// The most that PutHexBytes writes for bytes (one byte beyond its text).
constexpr std::size_t MostHexBytes(std::size_t bytes) {
    return 3 * bytes + 1;
}

// A record's bytes in hexadecimal, a blank between two: "01 19 00". Returns the text's end.
// Two bytes a step, since a record has tens of them.
char* PutHexBytes(std::span<const std::uint8_t> bytes, char* at) {
    std::size_t i = 0;
    for (; i + 2 <= bytes.size(); i += 2) {
        std::memcpy(at, kByteTexts[bytes[i]].data(), 4);
        std::memcpy(at + 3, kByteTexts[bytes[i + 1]].data(), 4);
        at += 6;
    }
    if (i < bytes.size()) {
        std::memcpy(at, kByteTexts[bytes[i]].data(), 4);
        at += 3;
    }
    return bytes.empty() ? at : at - 1;
}

// The bytes behind a page's parameters as every pass over the fixed mapping has them (an
// SRDO page's mapping, most of its record), and their text, made once.
struct FixedTail {
    std::vector<std::uint8_t> bytes;
    std::string text;
};

const std::array<FixedTail, kPageCount>& FixedTails() {
    static const std::array<FixedTail, kPageCount> tails = [] {
        std::array<FixedTail, kPageCount> made;
        for (int page = 0; page < kPageCount; ++page) {
            const std::array<std::int64_t, kMaxFieldsPerPage> zeros{};
            const SignedRecord built =
                SignRecord(page, std::span(zeros).first(FieldsOfPage(page).size()));
            const std::span<const std::uint8_t> tail =
                built.Record().subspan(kPages[static_cast<std::size_t>(page)].parameterBytes);
            FixedTail& fixed = made[static_cast<std::size_t>(page)];
            fixed.bytes.assign(tail.begin(), tail.end());
            std::array<char, MostHexBytes(kSignatureRecordCapacity)> text{};
            fixed.text.assign(text.data(), PutHexBytes(tail, text.data()));
        }
        return made;
    }();
    return tails;
}

// PutHexBytes over a record of the page, its fixed tail copied where the record has it.
char* PutRecordText(int page, std::span<const std::uint8_t> record, char* at) {
    if (page < 0 || page >= kPageCount) {
        return PutHexBytes(record, at);
    }
    const FixedTail& tail = FixedTails()[static_cast<std::size_t>(page)];
    const std::size_t head = kPages[static_cast<std::size_t>(page)].parameterBytes;
    if (head == 0 || tail.bytes.empty() || record.size() != head + tail.bytes.size() ||
        !std::equal(tail.bytes.begin(), tail.bytes.end(), record.begin() + head)) {
        return PutHexBytes(record, at);
    }
    at = PutHexBytes(record.first(head), at);
    *at++ = ' ';
    std::memcpy(at, tail.text.data(), tail.text.size());
    return at + tail.text.size();
}

// Where an SRDO page holds its two COB-IDs, found once rather than on every pass.
struct CobIdPlaces {
    std::size_t first;
    std::size_t second;
};

constexpr std::array<std::optional<CobIdPlaces>, kPageCount> kCobIdPlaces = [] {
    std::array<std::optional<CobIdPlaces>, kPageCount> places{};
    for (int page = 0; page < kPageCount; ++page) {
        const std::optional<std::size_t> first = FieldPosition(page, "cob-id1");
        const std::optional<std::size_t> second = FieldPosition(page, "cob-id2");
        if (IsSrdoPage(page) && first && second) {
            places[static_cast<std::size_t>(page)] = CobIdPlaces{*first, *second};
        }
    }
    return places;
}();

// The JSON of a calculation but its page name, record, and fields; a line number and
// the signature at their longest.
constexpr std::size_t kMostJsonResultBytes =
    std::string_view(
        R"({"line":,"page":"","signature":{"hex":"","value":},"record":"","fields":[]})")
        .size() +
    1 + 2 * StringTail::kMostNumberBytes + sizeof("0x0000");

// A field's JSON but its name, text and reset text, the value at its longest.
constexpr std::size_t kMostJsonFieldBytes =
    std::string_view(R"(,{"name":"","text":,"value":,"accepted":false,"resetText":""})").size() +
    StringTail::kMostNumberBytes;

// The very text, not one that reads alike.
bool IsTheText(std::string_view text, std::string_view other) {
    return text.data() == other.data() && text.size() == other.size();
}

// The page names, parameter names, default and reset texts go out as they stand.
constexpr bool IsPlainJson(std::string_view text) {
    return PlainJsonPrefix(text) == text.size();
}

constexpr bool FieldTextsArePlainJson() {
    for (const PageRules& page : kPages) {
        if (!IsPlainJson(page.name)) {
            return false;
        }
        for (const FieldRule& rule : page.fields) {
            if (!IsPlainJson(rule.parameter) || !IsPlainJson(rule.defaultText) ||
                !IsPlainJson(rule.resetText)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(FieldTextsArePlainJson(),
              "a name, default or reset text would need an escape in JSON");

// A request's text quoted, and where it is not plain, escaped: at most 6 bytes for one
// byte, as an escape of a control byte is.
constexpr std::size_t MostJsonStringBytes(std::string_view text, bool plain) {
    return (plain ? 1 : 6) * text.size() + 2;
}

void PutJsonString(StringTail& json, std::string_view text, bool plain) {
    if (plain) {
        json.Put('"');
        json.Put(text);
        json.Put('"');
        return;
    }
    std::string escaped;
    AppendJsonString(escaped, text);
    json.Put(escaped);
}

// {"name":"direction","text":"0x01","value":1,"accepted":true}
void PutJsonField(StringTail& json, const FieldRule& rule, std::string_view text, bool plain,
                  const FieldOutcome& field) {
    json.Put(R"({"name":")");
    json.Put(rule.parameter);
    json.Put(R"(","text":)");
    PutJsonString(json, text, plain);
    json.Put(R"(,"value":)");
    json.PutNumber(field.value);
    if (field.refused) {
        json.Put(R"(,"accepted":false,"resetText":")");
        json.Put(rule.resetText);
        json.Put(R"("})");
    } else {
        json.Put(R"(,"accepted":true})");
    }
}

// Each page's fields' JSON where the request leaves them at their default texts, made
// once, since most requests name only a few; none for an index that is not a page.
const std::array<std::string, kMaxFieldsPerPage>* DefaultFieldsJson(int page) {
    static const std::array<std::array<std::string, kMaxFieldsPerPage>, kPageCount> made = [] {
        std::array<std::array<std::string, kMaxFieldsPerPage>, kPageCount> fields;
        for (std::size_t page = 0; page < fields.size(); ++page) {
            const std::span<const FieldRule> rules = kPages[page].fields;
            for (std::size_t i = 0; i < rules.size(); ++i) {
                const FieldRule& rule = rules[i];
                const FieldOutcome outcome =
                    ValidateField(rule, ConvertFieldText(rule.defaultText, rule.conversion));
                StringTail json(fields[page][i], kMostJsonFieldBytes + rule.parameter.size() +
                                                     rule.resetText.size() +
                                                     MostJsonStringBytes(rule.defaultText, true));
                PutJsonField(json, rule, rule.defaultText, true, outcome);
            }
        }
        return fields;
    }();
    return page >= 0 && page < kPageCount ? &made[static_cast<std::size_t>(page)] : nullptr;
}

} // namespace

// In one piece, since a batch that substitutes may say it on many lines.
void AppendRefusalMessage(std::string& out, const FieldRule& rule, std::string_view text) {
    constexpr std::string_view kNotAccepted = " is not accepted: ";
    std::string escaped;
    const std::string_view shown = IsShownAsTyped(text) ? text : (escaped = ShownText(text));
    StringTail message(out, rule.parameter.size() + 2 + shown.size() + kNotAccepted.size() +
                                rule.accepted.description.size());
    message.Put(rule.parameter);
    message.Put(": ");
    message.Put(shown);
    message.Put(kNotAccepted);
    message.Put(rule.accepted.description);
}

std::optional<CobIdPair> UnpairedCobIds(int page, const PassResult& result) {
    if (page < 0 || page >= kPageCount) {
        return std::nullopt;
    }
    const std::optional<CobIdPlaces>& places = kCobIdPlaces[static_cast<std::size_t>(page)];
    if (!places) {
        return std::nullopt;
    }
    const CobIdPair pair{result.fields[places->first].value, result.fields[places->second].value};
    if (pair.cobId2 == PairedCobId2(pair.cobId1)) {
        return std::nullopt;
    }
    return pair;
}

void AppendCobIdPairWarning(std::string& out, const CobIdPair& pair) {
    constexpr std::string_view kRefused =
        "): the device refuses an SRDO whose COB-IDs are not consecutive";
    StringTail text(out, 64 + 3 * 16 + kRefused.size());
    text.Put("cob-id2: 0x");
    text.MovedTo(PutHexDigits(static_cast<std::uint64_t>(pair.cobId2), text.At()));
    text.Put(" is not cob-id1 + 1 (0x");
    text.MovedTo(PutHexDigits(static_cast<std::uint64_t>(pair.cobId1), text.At()));
    text.Put(" + 1 = 0x");
    text.MovedTo(PutHexDigits(static_cast<std::uint64_t>(PairedCobId2(pair.cobId1)), text.At()));
    text.Put(kRefused);
}

void AppendPlainResult(std::string& out, const PassResult& result, bool withRecord) {
    StringTail text(out, result.texts.hex.size() + StringTail::kMostNumberBytes + 2 +
                             (withRecord ? MostHexBytes(result.recordLength) + 1 : 0));
    text.Put(result.texts.hex);
    text.Put(' ');
    text.PutNumber(result.signature);
    text.Put('\n');
    if (withRecord) {
        text.MovedTo(PutHexBytes(result.Record(), text.At()));
        text.Put('\n');
    }
}

void AppendJsonResult(std::string& out, const CalculationRequest& request, const PassResult& result,
                      std::optional<std::size_t> line) {
    const std::span<const FieldRule> rules = request.Rules();
    const std::string_view pageName = request.pageName;
    std::size_t most = kMostJsonResultBytes + pageName.size() + MostHexBytes(result.recordLength);
    const std::array<std::string, kMaxFieldsPerPage>* defaults = DefaultFieldsJson(request.page);
    std::array<bool, kMaxFieldsPerPage> isDefault{};
    std::array<bool, kMaxFieldsPerPage> plain{};
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const std::string_view text = request.texts[i];
        isDefault[i] = defaults != nullptr && IsTheText(text, rules[i].defaultText);
        if (isDefault[i]) {
            most += 1 + (*defaults)[i].size();
            continue;
        }
        plain[i] = IsPlainJson(text);
        most += kMostJsonFieldBytes + rules[i].parameter.size() + rules[i].resetText.size() +
                MostJsonStringBytes(text, plain[i]);
    }
    StringTail json(out, most);
    if (line) {
        json.Put(R"({"line":)");
        json.PutNumber(*line);
        json.Put(R"(,"page":")");
    } else {
        json.Put(R"({"page":")");
    }
    json.Put(pageName);
    json.Put(R"(","signature":{"hex":")");
    json.Put(result.texts.hex);
    json.Put(R"(","value":)");
    json.PutNumber(result.signature);
    json.Put(R"(},"record":")");
    json.MovedTo(PutRecordText(request.page, result.Record(), json.At()));
    json.Put(R"(","fields":[)");
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (i > 0) {
            json.Put(',');
        }
        if (isDefault[i]) {
            json.Put((*defaults)[i]);
        } else {
            PutJsonField(json, rules[i], request.texts[i], plain[i], result.fields[i]);
        }
    }
    json.Put("]}\n");
}

} // namespace tessarel::cli
