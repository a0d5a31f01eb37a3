#include "settings/SettingsPath.h"

#include "encoding/WidePath.h"

#include <windows.h>
// shlobj.h (SHGetKnownFolderPath) builds on the types of windows.h.
#include <shlobj.h>

namespace tessarel {

std::string SettingsFilePath() {
    PWSTR folder = nullptr;
    std::string path = "C:\\Users\\Public"; // where Windows keeps it when it cannot say
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Public, KF_FLAG_DEFAULT, nullptr, &folder))) {
        path = Utf8Text(folder);
    }
    ::CoTaskMemFree(folder);
    return path + "\\Durnask_CAN.ini";
}

} // namespace tessarel
