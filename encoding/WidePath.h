#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// A UTF-8 path in the UTF-16 form the wide Windows file functions take; nothing when
// the bytes are not UTF-8, so a malformed name never opens some other file.
std::optional<std::wstring> WidePath(std::string_view path);

// A wide text from Windows (a path, a command-line argument) as UTF-8. An unpaired
// surrogate, which has no UTF-8 form, becomes U+FFFD.
std::string Utf8Text(std::wstring_view text);

} // namespace tessarel
