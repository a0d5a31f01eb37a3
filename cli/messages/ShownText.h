#pragma once

#include <string>
#include <string_view>

namespace tessarel::cli {

// A text as typed where that is unambiguous, else quoted and escaped, cut when very long.
std::string ShownText(std::string_view text);
// Whether ShownText shows the text as it stands.
bool IsShownAsTyped(std::string_view text);

// A word of the user's in a usage message: 'word' where it is plain to see, else as
// ShownText shows it (quoted and escaped, so no control byte reaches the terminal).
std::string QuotedWord(std::string_view word);

// "cannot read FILE: REASON", for every file the program reads.
std::string CannotRead(std::string_view file, std::string_view reason);

} // namespace tessarel::cli
