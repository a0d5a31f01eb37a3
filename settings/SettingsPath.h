#pragma once

#include <string>

namespace tessarel {

// Where the settings file lives: Durnask_CAN.ini in $XDG_CONFIG_HOME, or in ~/.config
// when that is unset, empty or relative (the XDG rules ignore a relative one); on
// Windows in the public folder (C:\Users\Public). The folder is never created.
std::string SettingsFilePath();

} // namespace tessarel
