#pragma once

#include "cli/commands/CalculationCommand.h"
#include "cli/options/Options.h"
#include "encoding/TextFile.h"
#include "files/FileRead.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tessarel::cli {

// The largest device configuration file read; real ones hold a few hundred KiB.
inline constexpr std::uint64_t kDcfFileLimit = std::uint64_t{64} << 20;

// The file's text, decoded; nothing once out has said why it cannot be read.
// identity, where given, gets the file as it was read.
std::optional<TextFile> ReadDcfFile(const std::string& file, Output& out,
                                    FileIdentity* identity = nullptr);

// check or sign, as options.command says, on the file options.operands[0]: the report or
// what was written, and the errors, to out. Returns the exit status. Throws UsageError
// for a --node-id that is no node ID.
int RunFileCommand(const Options& options, Output& out);

} // namespace tessarel::cli
