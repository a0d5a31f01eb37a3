#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace tessarel {

struct IniFileValue {
    std::string section;
    std::string key;
    std::string value;
};

// How long a write waits for the settings folder's lock. The folder (~/.config) is shared
// by many programs, and one of them that holds it must not keep the window from closing.
inline constexpr std::chrono::milliseconds kSettingsFolderWait{2000};

// Sets the values in the settings file, in their order, with one read and one replace
// (see FileReplace.h), holding the folder's lock (FolderLock.h) meanwhile. The replace is
// made only on the file as it was read: where another writer changed it meanwhile, it is
// read again and the values set anew, so what that writer wrote stays. False, with the file as it
// was, when it cannot be read or written, or when another process holds the folder for
// longer than kSettingsFolderWait; a file above sizeLimit counts as one that cannot be read.
bool UpdateIniFile(const std::string& path, std::span<const IniFileValue> values,
                   std::uint64_t sizeLimit);

} // namespace tessarel
