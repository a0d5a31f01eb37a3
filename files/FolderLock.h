#pragma once

#include <string>

namespace tessarel {

// While it lives, another writer that takes it for the same folder waits, so that one
// writer's read, change and replace of a file there never interleave with another's and
// neither loses what the other wrote. An advisory lock on the folder where the system has
// one; where it has none (Windows, the page) or the folder cannot be locked (a network
// file system), it holds nothing, and the replace's check against what was read
// (FileReplace.h) is then what keeps another's change.
class FolderLock {
public:
    // Waits until the folder that holds file is this writer's.
    explicit FolderLock(const std::string& file);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    // The folder, open and locked; -1 for none (always, where the system has no lock).
    [[maybe_unused]] int descriptor_ = -1;
};

} // namespace tessarel
