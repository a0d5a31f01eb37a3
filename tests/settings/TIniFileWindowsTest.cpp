// The settings file through the Windows file primitives.
#include "settings/EIniFileException.h"
#include "settings/SettingsPath.h"
#include "settings/TIniFile.h"
#include "tests/support/ExpectThrowMessage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessarel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSettings =
    "; kept\r\n[Form]\r\nTop=42\r\nLeft=-7\r\n[App]\r\nSprache=0\r\n";

class TIniFileWindows : public ::testing::Test {
protected:
    void ExpectWriteRefused() const {
        EXPECT_THROW_MSG(TIniFile(path_).WriteInteger("Form", "Top", 1), EIniFileException,
                         "In " + path_ + " kann nicht geschrieben werden");
    }

    // Wide names, so the check in NamesBeyondTheCodePage compares characters, not bytes in some
    // code page.
    std::vector<std::wstring> FolderHolds() const {
        std::vector<std::wstring> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_.Path())) {
            found.push_back(entry.path().filename().wstring());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    testing::TemporaryFolder folder_;
    const std::string path_ = folder_.File("Durnask_CAN.ini");
};

TEST_F(TIniFileWindows, ReadOnlyFileIsReadButNotWrittenUntilMadeWritable) {
    testing::WriteBytes(path_, kSettings);
    fs::permissions(path_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove); // the read-only attribute

    EXPECT_EQ(TIniFile(path_).ReadInteger("Form", "Left", 100), -7);
    ExpectWriteRefused();
    EXPECT_EQ(testing::ReadBytes(path_), kSettings);
    EXPECT_EQ(FolderHolds(), std::vector<std::wstring>{L"Durnask_CAN.ini"});

    fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add);
    TIniFile(path_).WriteInteger("Form", "Top", 1);
    // After the write, the comment, the other keys and the CRLF line ends remain; only Top
    // changed.
    EXPECT_EQ(testing::ReadBytes(path_),
              "; kept\r\n[Form]\r\nTop=1\r\nLeft=-7\r\n[App]\r\nSprache=0\r\n");
}

TEST_F(TIniFileWindows, ReplaceLeavesOnlyTheFile) {
    TIniFile ini(path_);
    ini.WriteInteger("Form", "Top", 5);
    ini.WriteInteger("Form", "Left", 6);
    ini.WriteInteger("App", "Sprache", 1);
    // Three writes starting from no file, each through the same object; afterwards only the
    // settings file remains, with no temporary file beside it.
    EXPECT_EQ(testing::ReadBytes(path_), "[Form]\r\nTop=5\r\nLeft=6\r\n[App]\r\nSprache=1\r\n");
    EXPECT_EQ(FolderHolds(), std::vector<std::wstring>{L"Durnask_CAN.ini"});
}

TEST_F(TIniFileWindows, WhatCannotBeWrittenRefuses) {
    fs::create_directory(folder_.Path() / "folder.ini");
    for (const std::string& path :
         {folder_.File("folder.ini"), folder_.File("missing\\Durnask_CAN.ini")}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(TIniFile(path).WriteInteger("Form", "Top", 1), EIniFileException);
        EXPECT_EQ(TIniFile(path).ReadInteger("Form", "Top", 100), 100);
    }
    // The refused write did not create the missing folder.
    EXPECT_FALSE(fs::exists(folder_.Path() / "missing"));
    EXPECT_EQ(FolderHolds(), std::vector<std::wstring>{L"folder.ini"});
}

// The path is UTF-8; the file on the disk has the wide name of the same characters.
TEST_F(TIniFileWindows, NamesBeyondTheCodePage) {
    const std::string name = "Einstellungen \xC3\xA4\xCE\xA9\xE6\xBC\xA2.ini";
    const std::string path = folder_.File("") + name;
    TIniFile(path).WriteInteger("App", "Sprache", 0);
    // Compared as wide names, so the UTF-8 bytes of the path must have been turned into these
    // characters, not taken in the ANSI code page.
    EXPECT_EQ(FolderHolds(), std::vector<std::wstring>{L"Einstellungen \u00E4\u03A9\u6F22.ini"});
    EXPECT_EQ(TIniFile(path).ReadInteger("App", "Sprache", 1), 0);
}

TEST(SettingsPathWindows, IsInThePublicFolder) {
    // Lowered, so the check does not depend on the case Windows reports for the drive letter or
    // folder names.
    std::string path = SettingsFilePath();
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(path, "c:\\users\\public\\durnask_can.ini");
}

} // namespace
} // namespace tessarel
