/*
 * Decides how a batch stream is to be read from the first bytes it holds, up to three, matched
 * against the UTF-8 and UTF-16 byte-order marks. After a UTF-8 mark the caller reads the stream
 * itself with the mark already consumed. After a UTF-16 mark the whole stream is decoded and the
 * text is handed over in a scratch file. When no mark is there, one byte read is pushed back, and
 * more bytes are copied into a scratch file together with the rest.
 */
#include "cli/BatchInput.h"

#include "encoding/TextFile.h"
#include "files/ScratchFile.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace tessarel::cli {
namespace {

// What is left of the input after its first bytes; nothing when it cannot be read.
std::optional<std::string> RestOf(std::FILE* in, std::string bytes) {
    char buffer[8192];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        bytes.append(buffer, count);
    }
    // A read error ends the loop just as end of input does, so ferror is what tells them apart.
    return std::ferror(in) ? std::nullopt : std::optional(std::move(bytes));
}

BatchInput Failed(std::string reason) {
    // A null file with the reason is how failure is reported; decoded owns nothing.
    return {nullptr, {nullptr, &std::fclose}, std::move(reason)};
}

// The text in a file of its own, read from the start.
BatchInput FromText(const std::string& text) {
    const ScratchFile scratch = OpenScratchFile();
    if (scratch.file == nullptr) {
        return Failed(scratch.reason);
    }
    BatchInput input;
    // decoded owns the scratch file from here on, so it is closed on the failure return below as
    // well.
    input.decoded.reset(scratch.file);
    if (std::fwrite(text.data(), 1, text.size(), scratch.file) != text.size() ||
        std::fseek(scratch.file, 0, SEEK_SET) != 0) {
        return Failed(std::strerror(errno));
    }
    // file is set only once the text is written and rewound.
    input.file = input.decoded.get();
    return input;
}

// True while start is still a prefix of some mark; for example "\xFE" is, as the start of
// "\xFE\xFF".
bool StartsAByteOrderMark(const std::string& start) {
    for (const std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        if (mark.starts_with(start)) {
            return true;
        }
    }
    return false;
}

} // namespace

BatchInput DecodedBatchInput(std::FILE* in) {
    std::string start;
    int c = 0;
    // Three bytes is the longest mark, so no more are ever taken.
    while (start.size() < 3 && (c = std::getc(in)) != EOF) {
        start.push_back(static_cast<char>(c));
        if (!StartsAByteOrderMark(start)) {
            break;
        }
        if (start == "\xEF\xBB\xBF") {
            return {in, {nullptr, &std::fclose}, {}};
        }
        if (start == "\xFF\xFE" || start == "\xFE\xFF") {
            std::optional<std::string> bytes = RestOf(in, start);
            if (!bytes) {
                return Failed(std::strerror(errno));
            }
            const std::optional<TextFile> text = DecodeTextFile(std::move(*bytes));
            return text ? FromText(text->text) : Failed(std::string(kNotUtf16Reason));
        }
    }
    // The standard promises only one byte of pushback, so a single byte goes back with ungetc and
    // two or more need the copy below.
    if (start.size() <= 1) {
        if (!start.empty()) {
            std::ungetc(static_cast<unsigned char>(start[0]), in);
        }
        return {in, {nullptr, &std::fclose}, {}};
    }
    // The first bytes only looked like a mark: read again with them, from a copy.
    const std::optional<std::string> bytes = RestOf(in, start);
    return bytes ? FromText(*bytes) : Failed(std::strerror(errno));
}

} // namespace tessarel::cli
