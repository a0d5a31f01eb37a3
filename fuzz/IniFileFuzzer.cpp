// The settings file's reader and writer on arbitrary file contents: nothing may crash,
// a written value must read back, and every line but the written key's own (and a
// section line added for it) must survive the write byte for byte.
#include "ini/IniInteger.h"
#include "ini/IniText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tessarel::FindIniValue;
using tessarel::ParseIniInteger;
using tessarel::SetIniValue;

struct Name {
    std::string_view section;
    std::string_view key;
};

constexpr Name kNames[] = {{"Form", "Top"},  {"Form", "Left"},   {"App", "Sprache"},
                           {"form", "TOP"},  {"APP", "sprache"}, {"Other", "Top"},
                           {"Form", "Width"}};

// Lines with their line ends; the last one may have none.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t lineFeed = text.find('\n');
        const std::size_t length = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

// The index of the line holding the byte at offset (or ending just there).
std::size_t LineAt(const std::vector<std::string_view>& lines, std::string_view text,
                   const char* at) {
    const std::size_t offset = static_cast<std::size_t>(at - text.data());
    std::size_t begin = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (offset < begin + lines[i].size()) {
            return i;
        }
        begin += lines[i].size();
    }
    return lines.size() - 1;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A line kept, or the unterminated last line given the line end it needs to be followed.
bool Kept(std::string_view before, std::string_view after) {
    if (before == after) {
        return true;
    }
    const bool unterminated = before.empty() || before.back() != '\n';
    return unterminated && after.size() > before.size() &&
           after.substr(0, before.size()) == before &&
           (after.substr(before.size()) == "\n" || after.substr(before.size()) == "\r\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) {
        return 0;
    }
    const Name name = kNames[data[0] % std::size(kNames)];
    std::int32_t value = 0;
    std::memcpy(&value, data + 1, sizeof value);
    std::string_view text(reinterpret_cast<const char*>(data + 5), size - 5);

    // A leading byte-order mark changes nothing and stays in front; the rest of the
    // checks then look at what follows it. (Behind a second mark, the first line begins
    // with that one.)
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark) &&
        !text.substr(kByteOrderMark.size()).starts_with(kByteOrderMark)) {
        const std::string_view rest = text.substr(kByteOrderMark.size());
        const std::string valueText = std::to_string(value);
        Check(SetIniValue(text, name.section, name.key, valueText) ==
              std::string(kByteOrderMark) + SetIniValue(rest, name.section, name.key, valueText));
        for (const Name& any : kNames) {
            Check(FindIniValue(text, any.section, any.key) ==
                  FindIniValue(rest, any.section, any.key));
        }
        text = rest;
    }

    for (const Name& any : kNames) {
        if (const std::optional<std::string_view> found =
                FindIniValue(text, any.section, any.key)) {
            ParseIniInteger(*found);
        }
    }

    const std::string written = SetIniValue(text, name.section, name.key, std::to_string(value));
    const std::optional<std::string_view> readBack = FindIniValue(written, name.section, name.key);
    Check(readBack && ParseIniInteger(*readBack) == value);
    Check(SetIniValue(written, name.section, name.key, std::to_string(value)) == written);

    const std::vector<std::string_view> before = LinesOf(text);
    std::vector<std::string_view> after = LinesOf(written);
    const std::size_t keyLine = LineAt(after, written, readBack->data());
    if (const std::optional<std::string_view> old = FindIniValue(text, name.section, name.key)) {
        Check(after.size() == before.size() && keyLine == LineAt(before, text, old->data()));
        after.erase(after.begin() + static_cast<std::ptrdiff_t>(keyLine));
        std::vector<std::string_view> rest = before;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(keyLine));
        Check(after == rest);
        return 0;
    }
    after.erase(after.begin() + static_cast<std::ptrdiff_t>(keyLine));
    if (after.size() == before.size() + 1) {
        // The section was missing: its line stands right before the key's.
        Check(keyLine > 0);
        const std::string_view sectionLine = after[keyLine - 1];
        Check(sectionLine == "[" + std::string(name.section) + "]\r\n" ||
              sectionLine == "[" + std::string(name.section) + "]\n");
        after.erase(after.begin() + static_cast<std::ptrdiff_t>(keyLine - 1));
    }
    Check(after.size() == before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        Check(Kept(before[i], after[i]));
    }
    return 0;
}
