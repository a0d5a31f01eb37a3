#include "settings/IniFileUpdate.h"

#include "files/FileRead.h"
#include "files/FileReplace.h"
#include "files/FolderLock.h"
#include "ini/IniText.h"

#include <utility>

namespace tessarel {

bool UpdateIniFile(const std::string& path, std::span<const IniFileValue> values,
                   std::uint64_t sizeLimit) {
    // Another copy of the program waits for the lock; a retry follows a change by another
    // writer (an editor, or one where the folder cannot be locked), so a few suffice.
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const FolderLock lock(path, kSettingsFolderWait);
        if (lock.Busy()) {
            return false;
        }
        FileRead file = ReadWholeFile(path, sizeLimit);
        // A file that is there but cannot be read must not be replaced by one holding
        // nothing but these values.
        if (file.outcome == FileRead::Outcome::Unusable) {
            return false;
        }
        std::string text = std::move(file.bytes);
        for (const IniFileValue& value : values) {
            text = SetIniValue(text, value.section, value.key, value.value);
        }
        const FileReplaced replaced =
            ReplaceFileContents(path, text, InLockedFolder::UpdateInPlace, file.identity);
        if (replaced || replaced.reason != kChangedSinceReadReason) {
            return replaced.replaced;
        }
    }
    return false;
}

} // namespace tessarel
