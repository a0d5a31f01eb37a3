// Two copies of the window closing at the same moment, as two processes writing the one
// settings file.
#include "settings/EIniFileException.h"
#include "settings/TIniFile.h"
#include "settings/TMemIniFile.h"
#include "tests/support/TemporaryFolder.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tessarel {
namespace {

constexpr int kCloses = 60;

// One copy's closes: the place, the same in both keys, and a key of this copy's own for
// each close, so that a close lost to the other copy's shows as a missing key.
[[noreturn]] void CloseAgainAndAgain(const std::string& path, int copy) {
    for (int close = 0; close < kCloses; ++close) {
        TMemIniFile settings(path);
        settings.WriteInteger("Form", "Top", copy * 1000 + close);
        settings.WriteInteger("Form", "Left", copy * 1000 + close);
        settings.WriteInteger("Copy" + std::to_string(copy), "Close" + std::to_string(close),
                              close);
        try {
            settings.UpdateFile();
        } catch (const EIniFileException&) {
            ::_exit(1);
        }
    }
    ::_exit(0);
}

TEST(TwoWindowsClosing, EachCloseLandsWholeAndKeepsWhatTheOtherWrote) {
    const testing::TemporaryFolder folder;
    const std::string path = folder.File("Durnask_CAN.ini"); // the first close creates it
    std::array<pid_t, 2> copies{};
    for (int copy = 0; copy < 2; ++copy) {
        copies[copy] = ::fork();
        ASSERT_GE(copies[copy], 0);
        if (copies[copy] == 0) {
            CloseAgainAndAgain(path, copy + 1);
        }
    }
    for (const pid_t copy : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(copy, &status, 0), copy);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a close was refused";
    }

    const TIniFile settings(path);
    const std::int32_t top = settings.ReadInteger("Form", "Top", -1);
    EXPECT_EQ(settings.ReadInteger("Form", "Left", -1), top) << "the place of two copies mixed";
    EXPECT_TRUE(top == 1000 + kCloses - 1 || top == 2000 + kCloses - 1) << top;
    int lost = 0;
    for (const std::string copy : {"Copy1", "Copy2"}) {
        for (int close = 0; close < kCloses; ++close) {
            lost += settings.ReadInteger(copy, "Close" + std::to_string(close), -1) != close;
        }
    }
    EXPECT_EQ(lost, 0) << "closes lost to the other copy's";
}

} // namespace
} // namespace tessarel
