#include "cli/BatchLine.h"

#include "cli/Vocabulary.h"

#include <array>
#include <cstdint>

namespace tessarel::cli {
namespace {

enum class Kind : std::uint8_t { Plain, Blank, Quote };

// Looked up rather than compared, since every byte of a batch passes here.
constexpr std::array<Kind, 256> kKinds = [] {
    std::array<Kind, 256> kinds{};
    kinds[' '] = kinds['\t'] = kinds['\r'] = Kind::Blank;
    kinds['"'] = Kind::Quote;
    return kinds;
}();

Kind KindOf(char c) {
    return kKinds[static_cast<unsigned char>(c)];
}

} // namespace

// A word never grows as its quotes and escapes go, so it is written back over itself.
bool SplitBatchLine(std::span<char> line, std::vector<std::string_view>& words) {
    words.clear();
    char* at = line.data();
    char* const end = at + line.size();
    while (at < end && KindOf(*at) == Kind::Blank) {
        ++at;
    }
    if (at == end || *at == '#') {
        return false;
    }
    while (at < end) {
        char* const start = at;
        // Up to its first quote a word stays where it is.
        while (at < end && KindOf(*at) == Kind::Plain) {
            ++at;
        }
        char* put = at;
        while (at < end && KindOf(*at) != Kind::Blank) {
            if (*at != '"') {
                *put++ = *at++;
                continue;
            }
            ++at;
            while (at < end && *at != '"') {
                if (*at == '\\' && at + 1 < end && (at[1] == '"' || at[1] == '\\')) {
                    ++at;
                }
                *put++ = *at++;
            }
            if (at == end) {
                throw UsageError("unterminated quote");
            }
            ++at;
        }
        words.emplace_back(start, static_cast<std::size_t>(put - start));
        while (at < end && KindOf(*at) == Kind::Blank) {
            ++at;
        }
    }
    return true;
}

} // namespace tessarel::cli
