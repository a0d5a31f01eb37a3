#pragma once

#include "files/FileRead.h"

#include <optional>
#include <windows.h>

namespace tessarel {

// The identity of an open file; nullopt where the system cannot tell it.
std::optional<FileIdentity> IdentityOf(HANDLE file);

} // namespace tessarel
