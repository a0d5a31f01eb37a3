#pragma once

#include <chrono>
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
    // Waits until the folder that holds file is this writer's, or until wait has passed
    // while another process holds it: a folder that many programs share (~/.config) may
    // be held by one that never lets go.
    FolderLock(const std::string& file, std::chrono::milliseconds wait);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Another process held the folder for all of the wait: nothing may be written there.
    bool Busy() const { return busy_; }

private:
    // The folder, open and locked; -1 for none (always, where the system has no lock).
    [[maybe_unused]] int descriptor_ = -1;
    bool busy_ = false;
};

} // namespace tessarel
