#pragma once

#include "tests/support/TemporaryFolder.h"

#include <optional>
#include <string>

// A fresh folder as $XDG_CONFIG_HOME while the object lives, so that a test never
// reads or writes the user's own settings file. Removed with everything in it.
class TemporarySettingsFolder {
public:
    TemporarySettingsFolder();
    ~TemporarySettingsFolder();
    TemporarySettingsFolder(const TemporarySettingsFolder&) = delete;
    TemporarySettingsFolder& operator=(const TemporarySettingsFolder&) = delete;

    std::string Path() const { return folder_.Path().string(); }
    std::string SettingsFile() const { return folder_.File("Durnask_CAN.ini"); }

private:
    tessarel::testing::TemporaryFolder folder_;
    std::optional<std::string> previous_;
};
