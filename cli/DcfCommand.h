#pragma once

#include "cli/DcfEncoding.h"
#include "cli/Options.h"
#include "cli/Runner.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel::cli {

// The largest device configuration file read; real ones hold a few hundred KiB.
inline constexpr std::uint64_t kDcfFileLimit = std::uint64_t{64} << 20;

// The node ID the text names, 1 to 127; throws UsageError for any other text.
std::int64_t ParseNodeId(std::string_view text);

// The file's text, decoded; nothing once out has said why it cannot be read.
std::optional<DcfText> ReadDcfFile(const std::string& file, Output& out);

// check or sign, as options.words[0] says, on the file options.words[1]: the report or
// what was written, and the errors, to out. Returns the exit status. Throws UsageError
// for a --node-id that is no node ID.
int RunDcfCommand(const Options& options, Output& out);

} // namespace tessarel::cli
