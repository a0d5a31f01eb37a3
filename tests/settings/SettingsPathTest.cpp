/*
 * Checks where SettingsFilePath puts the settings file for each combination of XDG_CONFIG_HOME and
 * HOME, setting both variables before each case and restoring them afterwards. The cases show
 * three rules: an absolute XDG_CONFIG_HOME, with or without a trailing slash, is used as it
 * stands; an unset, empty or relative one falls back to HOME plus .config; and a HOME of "/" gives
 * no doubled slash.
 */
#include "settings/SettingsPath.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tessarel {
namespace {

struct PathCase {
    const char* name;
    const char* configHome; // nullptr: unset
    const char* home;
    std::string expected;
};

void PrintTo(const PathCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// The saved fields are initialised when the fixture is constructed, before SetUp overwrites the
// variables, so TearDown can restore the process's own values.
class SettingsPath : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        Set("XDG_CONFIG_HOME", GetParam().configHome);
        Set("HOME", GetParam().home);
    }
    void TearDown() override {
        // A variable that was unset before the test is unset again, not left set to an empty
        // string.
        Set("XDG_CONFIG_HOME", savedConfigHome_ ? savedConfigHome_->c_str() : nullptr);
        Set("HOME", savedHome_ ? savedHome_->c_str() : nullptr);
    }

private:
    static std::optional<std::string> Saved(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    // A null value means unset, which differs from an empty string: the empty_config_home case
    // needs the variable present but empty.
    static void Set(const char* name, const char* value) {
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::optional<std::string> savedConfigHome_ = Saved("XDG_CONFIG_HOME");
    std::optional<std::string> savedHome_ = Saved("HOME");
};

TEST_P(SettingsPath, FollowsTheXdgRules) {
    EXPECT_EQ(SettingsFilePath(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, SettingsPath,
    ::testing::Values(
        PathCase{"config_home", "/data/conf", "/home/anna", "/data/conf/Durnask_CAN.ini"},
        PathCase{"config_home_with_slash", "/data/conf/", "/home/anna",
                 "/data/conf/Durnask_CAN.ini"},
        PathCase{"no_config_home", nullptr, "/home/anna", "/home/anna/.config/Durnask_CAN.ini"},
        PathCase{"empty_config_home", "", "/home/anna", "/home/anna/.config/Durnask_CAN.ini"},
        PathCase{"relative_config_home", "conf", "/home/anna/",
                 "/home/anna/.config/Durnask_CAN.ini"},
        PathCase{"root_as_home", nullptr, "/", "/.config/Durnask_CAN.ini"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

} // namespace
} // namespace tessarel
