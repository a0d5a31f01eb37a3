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
constexpr std::size_t kMostJsonFrameBytes =
    std::string_view(
        R"({"line":,"page":"","signature":{"hex":"","value":},"record":"","fields":[]})")
        .size() +
    1 + 2 * StringTail::kMostNumberBytes + sizeof("0x0000");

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
constexpr std::size_t MostJsonStringBytes(std::string_view text) {
    return 6 * text.size() + 2;
}

void PutJsonString(TextCursor& json, std::string_view text) {
    if (IsPlainJson(text)) {
        json.Put('"');
        json.Put(text);
        json.Put('"');
        return;
    }
    std::string escaped;
    AppendJsonString(escaped, text);
    json.Put(escaped);
}

constexpr std::string_view kJsonValue = R"(,"value":)";
constexpr std::string_view kJsonAccepted = R"(,"accepted":true})";

// A page's fields' JSON in pieces made once: each field's around its text and value,
// and all of them at their default texts, a comma between two, since most requests name
// only a few.
struct PageJson {
    std::array<std::string, kMaxFieldsPerPage> named;   // {"name":"direction","text":
    std::array<std::string, kMaxFieldsPerPage> refused; // ,"accepted":false,"resetText":"0x01"}
    // The most a named field's JSON takes but its text's.
    std::array<std::size_t, kMaxFieldsPerPage> mostNamedBytes{};
    std::string defaults;
    // Where each field's default JSON starts; behind the last, where a comma would follow.
    std::array<std::size_t, kMaxFieldsPerPage + 1> defaultStarts{};
};

// {"name":"direction","text":"0x01","value":1,"accepted":true}
void PutJsonField(TextCursor& json, const PageJson& page, std::size_t i, std::string_view text,
                  const FieldOutcome& field) {
    json.Put(page.named[i]);
    PutJsonString(json, text);
    json.Put(kJsonValue);
    json.PutNumber(field.value);
    if (field.refused) {
        json.Put(page.refused[i]);
    } else {
        json.Put(kJsonAccepted);
    }
}

// The pieces of every page; none for an index that is not a page.
const PageJson* PageJsonOf(int page) {
    static const std::array<PageJson, kPageCount> made = [] {
        std::array<PageJson, kPageCount> pages;
        for (std::size_t page = 0; page < pages.size(); ++page) {
            PageJson& json = pages[page];
            const std::span<const FieldRule> rules = kPages[page].fields;
            for (std::size_t i = 0; i < rules.size(); ++i) {
                const FieldRule& rule = rules[i];
                json.named[i] = R"({"name":")" + std::string(rule.parameter) + R"(","text":)";
                json.refused[i] =
                    R"(,"accepted":false,"resetText":")" + std::string(rule.resetText) + R"("})";
                json.mostNamedBytes[i] = 1 + json.named[i].size() + 2 + kJsonValue.size() +
                                         StringTail::kMostNumberBytes +
                                         std::max(json.refused[i].size(), kJsonAccepted.size());
            }
            for (std::size_t i = 0; i < rules.size(); ++i) {
                const FieldRule& rule = rules[i];
                const FieldOutcome outcome =
                    ValidateField(rule, ConvertFieldText(rule.defaultText, rule.conversion));
                json.defaultStarts[i] = json.defaults.size();
                StringTail tail(json.defaults,
                                json.mostNamedBytes[i] + MostJsonStringBytes(rule.defaultText));
                if (i > 0) {
                    tail.Put(',');
                    json.defaultStarts[i] += 1;
                }
                PutJsonField(tail, json, i, rule.defaultText, outcome);
            }
            json.defaultStarts[rules.size()] = json.defaults.size() + 1;
        }
        return pages;
    }();
    return page >= 0 && page < kPageCount ? &made[static_cast<std::size_t>(page)] : nullptr;
}

} // namespace

void AppendRefusalMessage(std::string& out, std::string_view head, const FieldRule& rule,
                          std::string_view text, bool substituted) {
    constexpr std::string_view kNotAccepted = " is not accepted: ";
    constexpr std::string_view kUsedInstead = " is used instead";
    std::string escaped;
    const std::string_view shown = IsShownAsTyped(text) ? text : (escaped = ShownText(text));
    StringTail message(out,
                       head.size() + rule.parameter.size() + 2 + shown.size() +
                           kNotAccepted.size() + rule.accepted.description.size() +
                           (substituted ? 2 + rule.resetText.size() + kUsedInstead.size() : 0));
    message.Put(head);
    message.Put(rule.parameter);
    message.Put(": ");
    message.Put(shown);
    message.Put(kNotAccepted);
    message.Put(rule.accepted.description);
    if (substituted) {
        message.Put("; ");
        message.Put(rule.resetText);
        message.Put(kUsedInstead);
    }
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

void AppendCobIdPairWarning(std::string& out, std::string_view head, const CobIdPair& pair) {
    constexpr std::string_view kRefused =
        "): the device refuses an SRDO whose COB-IDs are not consecutive";
    StringTail text(out, head.size() + 64 + 3 * 16 + kRefused.size());
    text.Put(head);
    text.Put("cob-id2: 0x");
    text.MovedTo(PutHexDigits(static_cast<std::uint64_t>(pair.cobId2), text.At()));
    text.Put(" is not cob-id1 + 1 (0x");
    text.MovedTo(PutHexDigits(static_cast<std::uint64_t>(pair.cobId1), text.At()));
    text.Put(" + 1 = 0x");
    text.MovedTo(PutHexDigits(static_cast<std::uint64_t>(PairedCobId2(pair.cobId1)), text.At()));
    text.Put(kRefused);
}

std::size_t MostPlainResultBytes(const PassResult& result, bool withRecord) {
    return result.texts.hex.size() + StringTail::kMostNumberBytes + 2 +
           (withRecord ? MostHexBytes(result.recordLength) + 1 : 0);
}

char* PutPlainResult(const PassResult& result, bool withRecord, char* at) {
    TextCursor text(at);
    text.Put(result.texts.hex);
    text.Put(' ');
    text.PutNumber(result.signature);
    text.Put('\n');
    if (withRecord) {
        text.MovedTo(PutHexBytes(result.Record(), text.At()));
        text.Put('\n');
    }
    return text.At();
}

namespace {

// Which of the request's texts are the page's own default texts, whose JSON is made.
std::array<bool, kMaxFieldsPerPage> DefaultTexts(const CalculationRequest& request) {
    std::array<bool, kMaxFieldsPerPage> isDefault{};
    const std::span<const FieldRule> rules = request.Rules();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        isDefault[i] = IsTheText(request.texts[i], rules[i].defaultText);
    }
    return isDefault;
}

} // namespace

std::size_t MostJsonResultBytes(const CalculationRequest& request, const PassResult& result) {
    std::size_t most =
        kMostJsonFrameBytes + request.pageName.size() + MostHexBytes(result.recordLength);
    const PageJson* const page = PageJsonOf(request.page);
    if (page == nullptr) {
        return most;
    }
    most += page->defaults.size();
    const std::span<const FieldRule> rules = request.Rules();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const std::string_view text = request.texts[i];
        if (!IsTheText(text, rules[i].defaultText)) {
            most += page->mostNamedBytes[i] + MostJsonStringBytes(text);
        }
    }
    return most;
}

char* PutJsonResult(const CalculationRequest& request, const PassResult& result,
                    std::optional<std::size_t> line, char* at) {
    const std::span<const FieldRule> rules = request.Rules();
    const PageJson* const page = PageJsonOf(request.page);
    const std::array<bool, kMaxFieldsPerPage> isDefault = DefaultTexts(request);
    TextCursor json(at);
    if (line) {
        json.Put(R"({"line":)");
        json.PutNumber(*line);
        json.Put(R"(,"page":")");
    } else {
        json.Put(R"({"page":")");
    }
    json.Put(request.pageName);
    json.Put(R"(","signature":{"hex":")");
    json.Put(result.texts.hex);
    json.Put(R"(","value":)");
    json.PutNumber(result.signature);
    json.Put(R"(},"record":")");
    json.MovedTo(PutRecordText(request.page, result.Record(), json.At()));
    json.Put(R"(","fields":[)");
    for (std::size_t i = 0; page != nullptr && i < rules.size();) {
        if (!isDefault[i]) {
            if (i > 0) {
                json.Put(',');
            }
            PutJsonField(json, *page, i, request.texts[i], result.fields[i]);
            ++i;
            continue;
        }
        // A run of fields at their defaults is one piece, its comma before it.
        std::size_t end = i + 1;
        while (end < rules.size() && isDefault[end]) {
            ++end;
        }
        const std::size_t from = page->defaultStarts[i] - (i > 0 ? 1 : 0);
        json.Put(
            std::string_view(page->defaults).substr(from, page->defaultStarts[end] - 1 - from));
        i = end;
    }
    json.Put("]}\n");
    return json.At();
}

void AppendJsonResult(std::string& out, const CalculationRequest& request, const PassResult& result,
                      std::optional<std::size_t> line) {
    StringTail json(out, MostJsonResultBytes(request, result));
    json.MovedTo(PutJsonResult(request, result, line, json.At()));
}

} // namespace tessarel::cli
