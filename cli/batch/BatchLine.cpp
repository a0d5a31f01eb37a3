#include "cli/batch/BatchLine.h"

#include "cli/messages/ExitStatus.h"
#include "cli/request/CalculationReader.h"
#include "encoding/ByteScan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tessarel::cli {
namespace {

constexpr std::size_t kNoEquals = std::string_view::npos;

enum class Kind : std::uint8_t { Plain, Blank, Quote, Equals };

// Looked up rather than compared, since every byte of a batch passes here.
constexpr std::array<Kind, 256> kKinds = [] {
    std::array<Kind, 256> kinds{};
    kinds[' '] = kinds['\t'] = kinds['\r'] = Kind::Blank;
    kinds['"'] = Kind::Quote;
    kinds['='] = Kind::Equals;
    return kinds;
}();

Kind KindOf(char c) {
    return kKinds[static_cast<unsigned char>(c)];
}

// Marks the bytes of 16 that may end a plain run of a word, or its name: blanks, quotes
// and '='. The control bytes lie below '#' with the blanks and quotes, and may be marked
// with the bytes from 0x80 on: a second look finds them plain.
std::uint32_t MarkMaybeSpecial(const char* sixteen) {
    return bytescan::MarkBelowOrEqual16(sixteen, '#', '=');
}

// The words of a line from its first quote on, at start, byte by byte: a word never grows
// as its quotes and escapes go, so it is written back over itself.
template <class Take> void TakeQuotedWords(char* start, char* const end, Take& take) {
    char* at = start;
    while (at < end) {
        char* const word = at;
        char* put = at;
        std::size_t equals = kNoEquals;
        while (at < end && KindOf(*at) != Kind::Blank) {
            if (*at == '"') {
                ++at;
                while (at < end && *at != '"') {
                    if (*at == '\\' && at + 1 < end && (at[1] == '"' || at[1] == '\\')) {
                        ++at;
                    }
                    if (*at == '=' && equals == kNoEquals) {
                        equals = static_cast<std::size_t>(put - word);
                    }
                    *put++ = *at++;
                }
                if (at == end) {
                    throw UsageError("unterminated quote");
                }
                ++at;
                continue;
            }
            if (*at == '=' && equals == kNoEquals) {
                equals = static_cast<std::size_t>(put - word);
            }
            *put++ = *at++;
        }
        take(std::string_view(word, static_cast<std::size_t>(put - word)), equals);
        while (at < end && KindOf(*at) == Kind::Blank) {
            ++at;
        }
    }
}

// Hands each word of line to take(word, equals), equals being where the word holds its
// first '=' (kNoEquals for none). Up to a line's first quote, its bytes are looked at
// only where the marks of each sixteen point: at its blanks and its '='. Returns false for
// a line to skip; throws UsageError for an unterminated quote.
template <class Take> bool TakeWords(std::span<char> line, Take take) {
    char* at = line.data();
    char* const end = at + line.size();
    while (at < end && KindOf(*at) == Kind::Blank) {
        ++at;
    }
    if (at == end || *at == '#') {
        return false;
    }
    char* start = at; // of the word under way, or behind the last blank
    std::size_t equals = kNoEquals;
    // The last bytes are read as the line's last sixteen, or where the line is shorter,
    // as a copy of it.
    for (char* sixteen = at; sixteen < end; sixteen += 16) {
        const auto rest = static_cast<std::size_t>(end - sixteen);
        std::uint32_t marks;
        if (rest >= 16) {
            marks = MarkMaybeSpecial(sixteen);
        } else {
            if (line.size() >= 16) {
                marks = MarkMaybeSpecial(end - 16) >> (16 - rest);
            } else {
                std::array<char, 16> copy{};
                if (rest >= 8) {
                    std::memcpy(copy.data(), sixteen, 8);
                    std::memcpy(copy.data() + rest - 8, sixteen + rest - 8, 8);
                } else {
                    const std::uint64_t bytes = bytescan::LoadFewer(sixteen, rest);
                    std::memcpy(copy.data(), &bytes, 8);
                }
                marks = MarkMaybeSpecial(copy.data());
            }
            marks &= (std::uint32_t{1} << rest) - 1;
        }
        for (; marks != 0; marks &= marks - 1) {
            char* const marked = sixteen + std::countr_zero(marks);
            const Kind kind = KindOf(*marked);
            if (kind == Kind::Blank) {
                if (marked > start) {
                    take(std::string_view(start, static_cast<std::size_t>(marked - start)), equals);
                }
                start = marked + 1;
                equals = kNoEquals;
            } else if (kind == Kind::Equals) {
                if (equals == kNoEquals) {
                    equals = static_cast<std::size_t>(marked - start);
                }
            } else if (kind == Kind::Quote) {
                TakeQuotedWords(start, end, take);
                return true;
            }
        }
    }
    if (start < end) {
        take(std::string_view(start, static_cast<std::size_t>(end - start)), equals);
    }
    return true;
}

} // namespace

bool SplitBatchLine(std::span<char> line, std::vector<std::string_view>& words) {
    words.clear();
    return TakeWords(line, [&](std::string_view word, std::size_t) { words.push_back(word); });
}

bool ReadBatchCalculation(std::span<char> line, CalculationRequest& request) {
    CalculationReader reader(request);
    // Inline at each place a word is taken, as the reader's Add is.
    struct Take {
        CalculationReader& reader;
        const char* readable;
        [[gnu::always_inline]] void operator()(std::string_view word, std::size_t equals) const {
            reader.Add(word, equals, readable);
        }
    };
    if (!TakeWords(line, Take{reader, line.data() + line.size()})) {
        return false;
    }
    reader.Finish();
    return true;
}

} // namespace tessarel::cli
