#pragma once

#include "cli/request/CalculationRequest.h"
#include "encoding/DecimalText.h"
#include "signature/CalculationPass.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel::cli {

// head, then "cob-id1: 0x120 is not accepted: odd values from 0x101 to 0x17F", and where
// the value is substituted, "; 0x101 is used instead". Measured when made, so that room
// for it can be made before it is written in one piece, since a batch that substitutes
// may say it on many lines.
class RefusalMessage {
public:
    RefusalMessage(std::string_view head, const FieldRule& rule, std::string_view text,
                   bool substituted);
    RefusalMessage(const RefusalMessage&) = delete;
    RefusalMessage& operator=(const RefusalMessage&) = delete;

    std::size_t MostBytes() const;
    // Writes it at at, which has room for MostBytes; returns its end.
    char* Put(char* at) const;

private:
    std::string_view head_;
    const FieldRule& rule_;
    std::string escaped_; // the text as shown, where it is not shown as typed
    std::string_view shown_;
    bool substituted_;
};

// The two COB-IDs of an SRDO page whose COB-ID 2 is not COB-ID 1 + 1, which the device
// refuses; nothing where they are paired and on any other page.
struct CobIdPair {
    std::int64_t cobId1;
    std::int64_t cobId2;
};
std::optional<CobIdPair> UnpairedCobIds(int page, const PassResult& result);

// head, then "cob-id2: 0x110 is not cob-id1 + 1 (0x101 + 1 = 0x102) ...", written at at,
// which has room for MostCobIdPairWarningBytes; returns its end.
std::size_t MostCobIdPairWarningBytes(std::string_view head);
char* PutCobIdPairWarning(std::string_view head, const CobIdPair& pair, char* at);

// The most that a record's bytes take in hexadecimal, a blank between two (one byte beyond
// its text).
constexpr std::size_t MostHexBytes(std::size_t bytes) {
    return 3 * bytes + 1;
}

// "0x250D 9485", and with the record a second line of its bytes in hexadecimal, written
// at at, which has room for MostPlainResultBytes; returns the text's end.
// Inline, since a batch asks for it on every line.
inline std::size_t MostPlainResultBytes(const PassResult& result, bool withRecord) {
    return result.texts.hex.size() + kMostDecimalBytes + 2 +
           (withRecord ? MostHexBytes(result.recordLength) + 1 : 0);
}
char* PutPlainResult(const PassResult& result, bool withRecord, char* at);

// A calculation's JSON, one object on one line; line is the batch file's line number as
// text, empty where there is none. Measured when made, so that room for it can be made before it is
// written.
class JsonResult {
public:
    JsonResult(const CalculationRequest& request, const PassResult& result, std::string_view line);

    std::size_t MostBytes() const { return mostBytes_; }
    // Writes it at at, which has room for MostBytes; returns its end.
    char* Put(char* at) const;

private:
    const CalculationRequest& request_;
    const PassResult& result_;
    std::string_view line_;
    std::size_t mostBytes_;
};

// The same at the end of out.
void AppendJsonResult(std::string& out, const CalculationRequest& request, const PassResult& result,
                      std::optional<std::size_t> line);

} // namespace tessarel::cli
