#include "cli/batch/BatchInput.h"

#include "cli/batch/DecodedPipe.h"
#include "encoding/TextFile.h"
#include "files/Descriptor.h"
#include "files/ScratchFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace tessarel::cli {
namespace {

// The batch's lines are read straight from the descriptor, past stdio's buffer, so the
// start is looked at the same way. The rest of the input behind its first bytes; nothing when it
// cannot be read.
std::optional<std::string> RestOf(int descriptor, std::string bytes) {
    char buffer[8192];
    for (;;) {
        const long got = ReadFromDescriptor(descriptor, buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            return bytes;
        } else if (errno != EINTR) {
            return std::nullopt;
        }
    }
}

BatchInput Failed(std::string reason) {
    return {nullptr, {nullptr, &std::fclose}, std::move(reason), {}};
}

// The text in a file of its own, read from the start.
BatchInput FromText(const std::string& text) {
    const ScratchFile scratch = OpenScratchFile();
    if (scratch.file == nullptr) {
        return Failed(scratch.reason);
    }
    BatchInput input;
    input.decoded.reset(scratch.file);
    if (std::fwrite(text.data(), 1, text.size(), scratch.file) != text.size() ||
        std::fseek(scratch.file, 0, SEEK_SET) != 0) {
        return Failed(std::strerror(errno));
    }
    input.file = scratch.file;
    return input;
}

} // namespace

BatchInput DecodedBatchInput(std::FILE* in) {
    const int descriptor = fileno(in);
    // Only where the start can be read again: a pipe is read as it comes.
    const long long start = SeekDescriptor(descriptor, 0, SEEK_CUR);
    if (start < 0) {
        return {in, {nullptr, &std::fclose}, {}, DecodedPipe(descriptor)};
    }
    char first[3];
    const long got = ReadFromDescriptor(descriptor, first, sizeof first);
    const std::string_view head(first, got > 0 ? static_cast<std::size_t>(got) : 0);
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
        std::optional<std::string> bytes = RestOf(descriptor, std::string(head));
        if (!bytes) {
            return Failed(std::strerror(errno));
        }
        const std::optional<TextFile> text = DecodeTextFile(std::move(*bytes));
        return text ? FromText(text->text) : Failed(std::string(kNotUtf16Reason));
    }
    // A UTF-8 byte-order mark is left out; anything else is read from its start.
    const long long skipped = head == "\xEF\xBB\xBF" ? 3 : 0;
    if (SeekDescriptor(descriptor, start + skipped, SEEK_SET) < 0) {
        return Failed(std::strerror(errno));
    }
    return {in, {nullptr, &std::fclose}, {}, {}};
}

} // namespace tessarel::cli
