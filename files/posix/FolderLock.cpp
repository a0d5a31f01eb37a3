/*
 * Takes an exclusive flock on the folder that holds a file, retrying without blocking, with pauses
 * that double from 1 to 20 milliseconds, until the wait runs out. The lock lasts while the
 * descriptor stays open, so closing it in the destructor releases it.
 */
#include "files/FolderLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace tessarel {

FolderLock::FolderLock(const std::string& file, std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    // Short at first, since a writer like this one holds the folder for milliseconds.
    constexpr std::chrono::milliseconds kFirstPause{1};
    constexpr std::chrono::milliseconds kLongestPause{20};
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    descriptor_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const Clock::time_point deadline = Clock::now() + wait;
    std::chrono::milliseconds pause = kFirstPause;
    while (descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR) {
            continue;
        }
        const Clock::time_point now = Clock::now();
        // Only a lock held by another for the whole wait marks the folder busy; any other error
        // leaves it unlocked and not busy, so the write goes on.
        if (error != EWOULDBLOCK || now >= deadline) {
            busy_ = error == EWOULDBLOCK;
            ::close(descriptor_);
            descriptor_ = -1;
            break;
        }
        // The last pause is cut to the time left, so the wait is not overshot.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(2 * pause, kLongestPause);
    }
}

FolderLock::~FolderLock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

} // namespace tessarel
