#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// How the bytes of a text file hold its text. Windows tools save it in UTF-16
// ("Unicode") with a byte-order mark; everything else is read as it stands.
enum class TextFileEncoding { Bytes, Utf16LittleEndian, Utf16BigEndian };

struct TextFile {
    TextFileEncoding encoding = TextFileEncoding::Bytes;
    std::string text; // UTF-8 where the file was UTF-16, its byte-order mark left out
};

// The file's text; nothing for a file that starts with a UTF-16 byte-order mark and is
// no UTF-16 (an odd length, a lone surrogate).
std::optional<TextFile> DecodeTextFile(std::string bytes);

// Why DecodeTextFile gave nothing.
inline constexpr std::string_view kNotUtf16Reason =
    "it starts with a UTF-16 byte-order mark but is not valid UTF-16";

// The bytes of the text in the encoding, with the byte-order mark for UTF-16; the
// reverse of DecodeTextFile.
std::string EncodeTextFile(std::string_view text, TextFileEncoding encoding);

} // namespace tessarel
