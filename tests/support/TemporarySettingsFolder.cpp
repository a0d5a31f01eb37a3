/*
 * Points XDG_CONFIG_HOME at the object's temporary folder, keeping any earlier value, and on
 * destruction restores that value or unsets the variable.
 */
#include "tests/support/TemporarySettingsFolder.h"

#include <cstdlib>

TemporarySettingsFolder::TemporarySettingsFolder() {
    if (const char* previous = std::getenv("XDG_CONFIG_HOME")) {
        previous_ = previous;
    }
    ::setenv("XDG_CONFIG_HOME", Path().c_str(), 1);
}

TemporarySettingsFolder::~TemporarySettingsFolder() {
    if (previous_) {
        ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}
