/*
 * Shapes the user's text for messages: printable ASCII without spaces, 1 to 80 bytes, as typed;
 * anything else escaped as a JSON string of its first 80 bytes.
 */
#include "cli/messages/ShownText.h"

#include "encoding/JsonText.h"

#include <algorithm>

namespace tessarel::cli {
namespace {

constexpr std::size_t kShownTextLimit = 80;

} // namespace

bool IsShownAsTyped(std::string_view text) {
    return !text.empty() && text.size() <= kShownTextLimit &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// A very long text is cut, since the message only has to let the user find it.
std::string ShownText(std::string_view text) {
    if (IsShownAsTyped(text)) {
        return std::string(text);
    }
    std::string shown;
    AppendJsonString(shown, text.substr(0, kShownTextLimit), InvisibleCharacters::Escaped);
    if (text.size() > kShownTextLimit) {
        // A 100-byte word shows its first 80 bytes escaped, then " (100 bytes in all)".
        shown += " (" + std::to_string(text.size()) + " bytes in all)";
    }
    return shown;
}

std::string QuotedWord(std::string_view word) {
    const std::string shown = ShownText(word);
    // Only text shown as typed equals the word, so only it gets single quotes.
    return shown == word ? "'" + shown + "'" : shown;
}

std::string CannotRead(std::string_view file, std::string_view reason) {
    return "cannot read " + std::string(file) + ": " + std::string(reason);
}

} // namespace tessarel::cli
