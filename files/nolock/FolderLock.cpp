#include "files/FolderLock.h"

namespace tessarel {

// Windows locks no folder, and the page is the only writer of its own files.
FolderLock::FolderLock(const std::string&, std::chrono::milliseconds) {}

FolderLock::~FolderLock() = default;

} // namespace tessarel
