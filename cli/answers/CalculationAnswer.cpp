#include "cli/answers/CalculationAnswer.h"

#include "cli/answers/TextBuffer.h"
#include "cli/messages/ShownText.h"
#include "encoding/AsciiText.h"
#include "encoding/DecimalText.h"
#include "encoding/JsonText.h"
#include "signature/SrdoRules.h"

#include <algorithm>
#include <array>
#include <bit>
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

// A record's bytes in hexadecimal, a blank between two: "01 19 00". Returns the text's end.
// Four bytes a step, since a record has tens of them.
char* PutHexBytes(std::span<const std::uint8_t> bytes, char* at) {
    std::size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4) {
        std::memcpy(at, kByteTexts[bytes[i]].data(), 4);
        std::memcpy(at + 3, kByteTexts[bytes[i + 1]].data(), 4);
        std::memcpy(at + 6, kByteTexts[bytes[i + 2]].data(), 4);
        std::memcpy(at + 9, kByteTexts[bytes[i + 3]].data(), 4);
        at += 12;
    }
    for (; i < bytes.size(); ++i) {
        std::memcpy(at, kByteTexts[bytes[i]].data(), 4);
        at += 3;
    }
    return bytes.empty() ? at : at - 1;
}

// A signature's texts: "0x0027" and "   39".
constexpr std::size_t kSignatureHexSize = 6;
constexpr std::size_t kSignatureDecimalSize = 5;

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
    1 + 2 * kMostDecimalBytes + sizeof("0x0000");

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
constexpr std::size_t MostJsonStringBytes(std::size_t textBytes) {
    return 6 * textBytes + 2;
}

constexpr std::string_view kJsonValue = R"(,"value":)";
constexpr std::string_view kJsonQuoteValue = R"(","value":)";

// Out of line, since few texts need an escape.
[[gnu::noinline]] char* PutEscapedJsonString(std::string_view text, char* at) {
    std::string escaped;
    AppendJsonString(escaped, text);
    return PutText(at, escaped);
}

// text as a JSON string, then the name of the value that follows it.
[[gnu::always_inline]] inline char* PutJsonStringAndValueName(std::string_view text, char* at) {
    if (IsPlainJson(text)) {
        return PutText(PutText(PutText(at, '"'), text), kJsonQuoteValue);
    }
    return PutText(PutEscapedJsonString(text, at), kJsonValue);
}

constexpr std::string_view kJsonAccepted = R"(,"accepted":true})";
constexpr std::string_view kJsonNameBefore = R"({"name":")";
constexpr std::string_view kJsonNameBehind = R"(","text":)";
constexpr std::string_view kJsonResetBefore = R"(,"accepted":false,"resetText":")";
constexpr std::string_view kJsonResetBehind = R"("})";
// A page's name and what follows it up to the signature; its comma is the brace where no
// line number comes first.
constexpr std::string_view kJsonPageBefore = R"(,"page":")";
constexpr std::string_view kJsonPageBehind = R"(","signature":{"hex":")";

// A piece of JSON made once in room of a fixed size, which goes out in one move of that
// size whatever its length: the room written to has as much to spare.
struct JsonPiece {
    static constexpr std::size_t kRoom = 48;
    std::array<char, kRoom> text{};
    std::size_t size = 0;

    explicit JsonPiece(std::string_view before = {}, std::string_view middle = {},
                       std::string_view behind = {}) {
        char* at = PutText(PutText(PutText(text.data(), before), middle), behind);
        size = static_cast<std::size_t>(at - text.data());
    }
};

char* PutJsonPiece(const JsonPiece& piece, char* at) {
    std::memcpy(at, piece.text.data(), JsonPiece::kRoom);
    return at + piece.size;
}

constexpr bool FieldPiecesFit() {
    for (const PageRules& page : kPages) {
        for (const FieldRule& rule : page.fields) {
            if (kJsonNameBefore.size() + rule.parameter.size() + kJsonNameBehind.size() >
                    JsonPiece::kRoom ||
                kJsonResetBefore.size() + rule.resetText.size() + kJsonResetBehind.size() >
                    JsonPiece::kRoom) {
                return false;
            }
        }
    }
    return true;
}
static_assert(FieldPiecesFit(), "a field's name or reset text is too long for its JSON piece");

constexpr bool PageHeadsFit() {
    for (const PageRules& page : kPages) {
        if (kJsonPageBefore.size() + page.name.size() + kJsonPageBehind.size() > JsonPiece::kRoom) {
            return false;
        }
    }
    return true;
}
static_assert(PageHeadsFit(), "a page's name is too long for its JSON piece");

// A page's fields' JSON in pieces made once: each field's around its text and value,
// and all of them at their default texts, a comma between two, since most requests name
// only a few.
struct PageJson {
    JsonPiece head;                                   // ,"page":"srdo1","signature":{"hex":"
    std::array<JsonPiece, kMaxFieldsPerPage> named;   // {"name":"direction","text":
    std::array<JsonPiece, kMaxFieldsPerPage> refused; // ,"accepted":false,"resetText":"0x01"}
    // The most all fields take, each as if named, its text not counted, and with the defaults.
    std::size_t mostFieldsBytes = 0;
    // The most the whole JSON takes but its named texts'.
    std::size_t mostBytes = 0;
    std::size_t fieldCount = 0;
    std::uint32_t allFields = 0; // a bit for each field
    std::string defaults;
    // Where each field's default JSON starts; behind the last, where a comma would follow.
    std::array<std::size_t, kMaxFieldsPerPage + 1> defaultStarts{};
};

// The most a named field's JSON takes but its text's: a comma, the pieces at their room,
// the text's quotes and the value.
constexpr std::size_t kMostNamedFieldBytes =
    1 + 2 * JsonPiece::kRoom + 2 + kJsonValue.size() + kMostDecimalBytes + kJsonAccepted.size();

// {"name":"direction","text":"0x01","value":1,"accepted":true}; inline, since most lines
// name a field or two.
[[gnu::always_inline]] inline char* PutJsonField(const PageJson& page, std::size_t i,
                                                 std::string_view text, const FieldOutcome& field,
                                                 char* at) {
    at = PutDecimal(field.value, PutJsonStringAndValueName(text, PutJsonPiece(page.named[i], at)));
    return field.refused ? PutJsonPiece(page.refused[i], at) : PutText(at, kJsonAccepted);
}

// The pieces of every page, made when the program starts rather than on first use, so
// that a look at them costs no guard; they are made of the constant tables alone, which
// need nothing made before them.
const std::array<PageJson, kPageCount> kPageJson = [] {
    std::array<PageJson, kPageCount> pages;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        PageJson& json = pages[page];
        const std::span<const FieldRule> rules = kPages[page].fields;
        json.head = JsonPiece(kJsonPageBefore, kPages[page].name, kJsonPageBehind);
        json.fieldCount = rules.size();
        json.allFields = (std::uint32_t{1} << rules.size()) - 1;
        for (std::size_t i = 0; i < rules.size(); ++i) {
            const FieldRule& rule = rules[i];
            json.named[i] = JsonPiece(kJsonNameBefore, rule.parameter, kJsonNameBehind);
            json.refused[i] = JsonPiece(kJsonResetBefore, rule.resetText, kJsonResetBehind);
        }
        for (std::size_t i = 0; i < rules.size(); ++i) {
            const FieldRule& rule = rules[i];
            const FieldOutcome outcome =
                ValidateField(rule, ConvertFieldText(rule.defaultText, rule.conversion));
            json.defaultStarts[i] = json.defaults.size();
            AppendThroughRoom(json.defaults,
                              kMostNamedFieldBytes + MostJsonStringBytes(rule.defaultText.size()),
                              [&](char* at) {
                                  if (i > 0) {
                                      at = PutText(at, ',');
                                      json.defaultStarts[i] += 1;
                                  }
                                  return PutJsonField(json, i, rule.defaultText, outcome, at);
                              });
        }
        json.defaultStarts[rules.size()] = json.defaults.size() + 1;
        json.mostFieldsBytes = json.defaults.size() + rules.size() * kMostNamedFieldBytes;
        // The record at the most a page's can hold, and the head piece at its room.
        json.mostBytes = kMostJsonFrameBytes + kPages[page].name.size() +
                         MostHexBytes(kSignatureRecordCapacity) + JsonPiece::kRoom +
                         json.mostFieldsBytes;
    }
    return pages;
}();

// The page's fields whose JSON is written from the request's text: all but those the
// request says it left at their defaults.
std::uint32_t NamedFields(const PageJson& page, const CalculationRequest& request) {
    return page.allFields & ~request.defaulted;
}

// None for an index that is not a page.
const PageJson* PageJsonOf(int page) {
    return page >= 0 && page < kPageCount ? &kPageJson[static_cast<std::size_t>(page)] : nullptr;
}

constexpr std::string_view kNotAccepted = " is not accepted: ";
constexpr std::string_view kUsedInstead = " is used instead";

} // namespace

RefusalMessage::RefusalMessage(std::string_view head, const FieldRule& rule, std::string_view text,
                               bool substituted)
    : head_(head), rule_(rule),
      shown_(IsShownAsTyped(text) ? text : std::string_view(escaped_ = ShownText(text))),
      substituted_(substituted) {}

std::size_t RefusalMessage::MostBytes() const {
    return head_.size() + rule_.parameter.size() + 2 + shown_.size() + kNotAccepted.size() +
           rule_.accepted.description.size() +
           (substituted_ ? 2 + rule_.resetText.size() + kUsedInstead.size() : 0);
}

char* RefusalMessage::Put(char* at) const {
    at = PutText(PutText(PutText(at, head_), rule_.parameter), ": ");
    at = PutText(PutText(PutText(at, shown_), kNotAccepted), rule_.accepted.description);
    if (substituted_) {
        at = PutText(PutText(PutText(at, "; "), rule_.resetText), kUsedInstead);
    }
    return at;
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

namespace {

constexpr std::string_view kCobId2Before = "cob-id2: 0x";
constexpr std::string_view kCobId1Before = " is not cob-id1 + 1 (0x";
constexpr std::string_view kPairedBefore = " + 1 = 0x";
constexpr std::string_view kNotConsecutive =
    "): the device refuses an SRDO whose COB-IDs are not consecutive";

} // namespace

std::size_t MostCobIdPairWarningBytes(std::string_view head) {
    return head.size() + kCobId2Before.size() + kCobId1Before.size() + kPairedBefore.size() +
           3 * 16 + kNotConsecutive.size();
}

char* PutCobIdPairWarning(std::string_view head, const CobIdPair& pair, char* at) {
    at = PutText(PutText(at, head), kCobId2Before);
    at = PutText(PutHexDigits(static_cast<std::uint64_t>(pair.cobId2), at), kCobId1Before);
    at = PutText(PutHexDigits(static_cast<std::uint64_t>(pair.cobId1), at), kPairedBefore);
    at = PutHexDigits(static_cast<std::uint64_t>(PairedCobId2(pair.cobId1)), at);
    return PutText(at, kNotConsecutive);
}

namespace {

// The signature's decimal text without its blanks, at at: the five-character text goes
// whole to where its digits end, so that its blanks fall before at, over what the caller
// writes there next. Returns the text's end.
char* PutSignatureDigitsFirst(const PassResult& result, char* at) {
    const std::size_t digits = DecimalDigitCount(result.signature);
    std::memcpy(at + digits - kSignatureDecimalSize, result.texts.decimal.data(),
                kSignatureDecimalSize);
    return at + digits;
}

bool HasSignatureTextsAtTheirSizes(const PassResult& result) {
    return result.texts.hex.size() == kSignatureHexSize &&
           result.texts.decimal.size() == kSignatureDecimalSize;
}

} // namespace

char* PutPlainResult(const PassResult& result, bool withRecord, char* at) {
    if (HasSignatureTextsAtTheirSizes(result)) {
        char* const end = PutSignatureDigitsFirst(result, at + kSignatureHexSize + 1);
        std::memcpy(at, result.texts.hex.data(), kSignatureHexSize);
        at[kSignatureHexSize] = ' ';
        at = PutText(end, '\n');
    } else {
        at = PutText(PutDecimal(result.signature, PutText(PutText(at, result.texts.hex), ' ')),
                     '\n');
    }
    return withRecord ? PutText(PutHexBytes(result.Record(), at), '\n') : at;
}

JsonResult::JsonResult(const CalculationRequest& request, const PassResult& result,
                       std::string_view line)
    : request_(request), result_(result), line_(line) {
    const PageJson* const page = PageJsonOf(request.page);
    if (page == nullptr) {
        mostBytes_ =
            kMostJsonFrameBytes + request.pageName.size() + MostHexBytes(result.recordLength);
        return;
    }
    // The texts of the fields named; those left at their defaults are in mostBytes.
    std::size_t textBytes = 0;
    for (std::uint32_t named = NamedFields(*page, request); named != 0; named &= named - 1) {
        textBytes += request.texts[static_cast<std::size_t>(std::countr_zero(named))].size();
    }
    mostBytes_ = page->mostBytes + MostJsonStringBytes(textBytes);
}

char* JsonResult::Put(char* at) const {
    const PageJson* const page = PageJsonOf(request_.page);
    if (!line_.empty()) {
        at = PutText(PutText(at, R"({"line":)"), line_);
    }
    if (page != nullptr) {
        char* const start = at;
        at = PutJsonPiece(page->head, at);
        *start = line_.empty() ? '{' : ',';
    } else {
        at = PutText(at, line_.empty() ? std::string_view(R"({"page":")") : kJsonPageBefore);
        at = PutText(PutText(at, request_.pageName), kJsonPageBehind);
    }
    if (HasSignatureTextsAtTheirSizes(result_)) {
        constexpr std::string_view kValue = R"(","value":)";
        char* const end = PutSignatureDigitsFirst(result_, at + kSignatureHexSize + kValue.size());
        std::memcpy(at, result_.texts.hex.data(), kSignatureHexSize);
        std::memcpy(at + kSignatureHexSize, kValue.data(), kValue.size());
        at = end;
    } else {
        at =
            PutDecimal(result_.signature, PutText(PutText(at, result_.texts.hex), R"(","value":)"));
    }
    at = PutText(at, R"(},"record":")");
    at = PutText(PutRecordText(request_.page, result_.Record(), at), R"(","fields":[)");
    if (page == nullptr) {
        return PutText(at, "]}\n");
    }
    // Each named field's JSON, and before it those left at their defaults since the last,
    // in one piece from the page's defaults, commas and all.
    const auto putDefaults = [page](std::size_t from, std::size_t end, char* to) {
        const std::size_t start = page->defaultStarts[from] - (from > 0 ? 1 : 0);
        const std::size_t size = page->defaultStarts[end] - 1 - start;
        std::memcpy(to, page->defaults.data() + start, size);
        return to + size;
    };
    std::size_t from = 0;
    for (std::uint32_t named = NamedFields(*page, request_); named != 0; named &= named - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(named));
        if (i > from) {
            at = putDefaults(from, i, at);
        }
        if (i > 0) {
            at = PutText(at, ',');
        }
        at = PutJsonField(*page, i, request_.texts[i], result_.fields[i], at);
        from = i + 1;
    }
    if (from < page->fieldCount) {
        at = putDefaults(from, page->fieldCount, at);
    }
    return PutText(at, "]}\n");
}

void AppendJsonResult(std::string& out, const CalculationRequest& request, const PassResult& result,
                      std::optional<std::size_t> line) {
    std::array<char, kMostDecimalBytes> number{};
    const std::string_view text(
        number.data(),
        line ? static_cast<std::size_t>(PutDecimal(*line, number.data()) - number.data()) : 0);
    const JsonResult json(request, result, text);
    AppendThroughRoom(out, json.MostBytes(), [&](char* at) { return json.Put(at); });
}

} // namespace tessarel::cli
