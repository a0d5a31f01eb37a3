/*
 * Builds the settings file path from XDG_CONFIG_HOME, or else from the home folder plus
 * "/.config". A variable counts only when its value starts with '/'.
 */
#include "settings/SettingsPath.h"

#include <cstdlib>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace tessarel {
namespace {

constexpr std::string_view kFileName = "Durnask_CAN.ini";

std::string_view AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string_view(value) : std::string_view();
}

// An unset or relative HOME falls back to the user's password entry; with neither available the
// result is empty, and the path becomes "/.config/Durnask_CAN.ini".
std::string HomeFolder() {
    const std::string_view home = AbsoluteVariable("HOME");
    if (!home.empty()) {
        return std::string(home);
    }
    const passwd* user = ::getpwuid(::getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

// "/home/u//" becomes "/home/u", and "/" becomes empty, so appending "/.config" or "/" never
// doubles a slash.
std::string WithoutTrailingSlashes(std::string_view folder) {
    while (!folder.empty() && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    return std::string(folder);
}

} // namespace

std::string SettingsFilePath() {
    const std::string_view configHome = AbsoluteVariable("XDG_CONFIG_HOME");
    const std::string folder = configHome.empty()
                                   ? WithoutTrailingSlashes(HomeFolder()) + "/.config"
                                   : WithoutTrailingSlashes(configHome);
    return folder + "/" + std::string(kFileName);
}

} // namespace tessarel
