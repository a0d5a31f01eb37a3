/*
 * Drives TIniFile into file-system faults and checks how it behaves: reads fall back to the
 * defaults, failed writes throw EIniFileException with the message naming the path, the old bytes
 * survive, and no temporary file is left in the folder. The faults include read-only files,
 * missing or locked folders, and a directory, pipe or dangling link where the file should be. They
 * also include binary garbage, a size limit hit mid-write and a writer killed mid-write. Each test
 * gets a fresh TemporaryFolder with path_ inside it. The permission cases run their TIniFile calls
 * as an unprivileged user, through WriteAsUser or RunUnprivileged.
 */
#include "settings/EIniFileException.h"
#include "settings/TIniFile.h"
#include "tests/support/ExpectThrowMessage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Unprivileged.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tessarel {
namespace {

namespace fs = std::filesystem;

// CRLF line ends, a comment line and two sections, so a byte-for-byte comparison after a refused
// write catches any rewrite, even one that changed only the line ends.
constexpr std::string_view kSettings =
    "; kept\r\n[Form]\r\nTop=42\r\nLeft=-7\r\n[App]\r\nSprache=0\r\n";

class TIniFileFault : public ::testing::Test {
protected:
    // The write must fail with the platform's message naming the file.
    static void ExpectWriteRefused(const std::string& path) {
        EXPECT_THROW_MSG(TIniFile(path).WriteInteger("Form", "Top", 1), EIniFileException,
                         "In " + path + " kann nicht geschrieben werden");
    }

    // Each default differs from the value kSettings holds for that key, so a match proves the file
    // contributed nothing.
    static void ExpectDefaults(const std::string& path) {
        const TIniFile ini(path);
        EXPECT_EQ(ini.ReadInteger("Form", "Top", 100), 100);
        EXPECT_EQ(ini.ReadInteger("Form", "Left", 100), 100);
        EXPECT_EQ(ini.ReadInteger("App", "Sprache", 1), 1);
    }

    // Nothing but the named entries: no temporary file left behind.
    void ExpectFolderHolds(std::initializer_list<std::string_view> names) const {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_.Path())) {
            found.push_back(entry.path().filename().string());
        }
        // Sorted so the comparison does not depend on directory iteration order; a leftover
        // temporary file would show up as an extra name.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, std::vector<std::string>(names.begin(), names.end()));
    }

    // Root reads and writes past every permission: these run as a user without root powers.
    static constexpr int kWritten = 0;
    static constexpr int kRefused = 1; // with the message naming the file
    // Maps the unprivileged write to a code: kWritten on success, kRefused for the expected
    // message, and 2 for an EIniFileException with any other message. The callers treat an empty
    // result as no unprivileged user to run as, and skip.
    std::optional<int> WriteAsUser(std::string_view section, std::string_view key,
                                   std::int32_t value) const {
        return testing::RunUnprivileged([&] {
            try {
                TIniFile(path_).WriteInteger(section, key, value);
                return kWritten;
            } catch (const EIniFileException& error) {
                return error.what() == "In " + path_ + " kann nicht geschrieben werden" ? kRefused
                                                                                        : 2;
            }
        });
    }

    static void GiveToUser(const std::string& path) {
        const testing::User user = testing::UnprivilegedUser();
        // The file must belong to the unprivileged user, so that its owner bits decide whether
        // that user may open it.
        ASSERT_EQ(::chown(path.c_str(), user.uid, user.gid), 0);
    }

    // Readable and searchable by all, writable by no one but root.
    void LockFolder() const {
        // No write bit for anyone, so the unprivileged user, falling under others, can list the
        // folder and open files already in it but cannot create a new entry beside them.
        fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    }

    testing::TemporaryFolder folder_;
    const std::string path_ = folder_.File("Durnask_CAN.ini");
};

TEST_F(TIniFileFault, ReadOnlyFileIsReadButNotWrittenUntilMadeWritable) {
    testing::WriteBytes(path_, kSettings);
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    EXPECT_EQ(TIniFile(path_).ReadInteger("Form", "Top", 100), 42);
    EXPECT_EQ(TIniFile(path_).ReadInteger("App", "Sprache", 1), 0);
    // Refused twice in a row: the first refusal must leave nothing behind that changes the outcome
    // of the second.
    ExpectWriteRefused(path_);
    ExpectWriteRefused(path_);
    EXPECT_EQ(testing::ReadBytes(path_), kSettings);
    ExpectFolderHolds({"Durnask_CAN.ini"});

    // Adding owner write back is enough for the same path to take a write, which shows the refusal
    // came from the permission alone.
    fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add);
    TIniFile(path_).WriteInteger("Form", "Top", 1);
    EXPECT_EQ(TIniFile(path_).ReadInteger("Form", "Top", 100), 1);
}

TEST_F(TIniFileFault, RewriteKeepsThePermissions) {
    testing::WriteBytes(path_, kSettings);
    // A mode unlikely to match a newly created file's default, so equality afterwards shows that
    // the rewritten file carries the old mode.
    const fs::perms odd = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;
    fs::permissions(path_, odd);
    TIniFile(path_).WriteInteger("Form", "Top", 1);
    EXPECT_EQ(fs::status(path_).permissions(), odd);
}

TEST_F(TIniFileFault, MissingFolderGivesDefaultsAndIsNeverCreated) {
    const std::string path = folder_.File("missing/Durnask_CAN.ini");
    ExpectDefaults(path);
    ExpectWriteRefused(path);
    // The folder stays empty, so the write did not create the missing subfolder.
    ExpectFolderHolds({});
}

TEST_F(TIniFileFault, FileInPlaceOfTheFolderRefusesTheWrite) {
    // A regular file named config stands where a folder is needed, so both the read and the write
    // of config/Durnask_CAN.ini fail.
    testing::WriteBytes(folder_.File("config"), kSettings);
    const std::string path = folder_.File("config/Durnask_CAN.ini");
    ExpectDefaults(path);
    ExpectWriteRefused(path);
    EXPECT_EQ(testing::ReadBytes(folder_.File("config")), kSettings);
}

TEST_F(TIniFileFault, FolderThatCannotBeWrittenRefusesTheWrite) {
    LockFolder();
    const std::optional<int> outcome = WriteAsUser("Form", "Top", 1);
    if (!outcome) {
        GTEST_SKIP() << "no user without root powers to write as";
    }
    EXPECT_EQ(outcome, kRefused);
    ExpectFolderHolds({});
}

// The user owns the file but cannot create entries in the folder, so both writes must change the
// existing file in place. The expected bytes show Top replaced where it stood and the new key
// Width added after Left, before the [App] section.
TEST_F(TIniFileFault, WritableFileInAFolderThatCannotBeWrittenTakesTheWrites) {
    testing::WriteBytes(path_, kSettings);
    GiveToUser(path_);
    LockFolder();
    const std::optional<int> closed = WriteAsUser("Form", "Top", 7);
    if (!closed) {
        GTEST_SKIP() << "no user without root powers to write as";
    }
    EXPECT_EQ(closed, kWritten);
    EXPECT_EQ(WriteAsUser("Form", "Width", 300), kWritten);
    EXPECT_EQ(testing::ReadBytes(path_),
              "; kept\r\n[Form]\r\nTop=7\r\nLeft=-7\r\nWidth=300\r\n[App]\r\nSprache=0\r\n");
    ExpectFolderHolds({"Durnask_CAN.ini"});
}

TEST_F(TIniFileFault, UnreadableFileIsNotReplacedByOneKey) {
    testing::WriteBytes(path_, kSettings);
    // Write-only for its owner: the user can open the file for writing but cannot read it. A write
    // that cannot first read the old contents must be refused, not replace the file with just the
    // one key.
    fs::permissions(path_, fs::perms::owner_write);
    GiveToUser(path_);
    // The folder is fully open, so only the file's missing read permission can stop the write.
    fs::permissions(folder_.Path(), fs::perms::all);
    const std::optional<int> outcome = WriteAsUser("Form", "Top", 1);
    if (!outcome) {
        GTEST_SKIP() << "no user without root powers to read as";
    }
    EXPECT_EQ(outcome, kRefused);
    // The user's read also gets the default of 100, because the file cannot be read.
    EXPECT_EQ(testing::RunUnprivileged([this] {
                  return TIniFile(path_).ReadInteger("Form", "Top", 100) == 100 ? 0 : 1;
              }),
              0)
        << "not the default";
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(testing::ReadBytes(path_), kSettings);
}

TEST_F(TIniFileFault, DirectoryInPlaceOfTheFile) {
    fs::create_directory(path_);
    ExpectDefaults(path_);
    ExpectWriteRefused(path_);
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_TRUE(fs::is_empty(path_));
}

TEST_F(TIniFileFault, PipeInPlaceOfTheFileDoesNotBlock) {
    // A FIFO with no writer would make a plain blocking open for reading wait forever; getting the
    // defaults back shows the read did not wait on it.
    ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0);
    ExpectDefaults(path_);
    ExpectWriteRefused(path_);
    EXPECT_TRUE(fs::is_fifo(path_));
}

TEST_F(TIniFileFault, BinaryGarbageGivesDefaultsAndSurvivesAWrite) {
    // Fixed seed, so every run writes the same garbage, in sizes from one byte to 70000.
    std::mt19937 random(6);
    for (const std::size_t size : {1, 2, 17, 300, 70000}) {
        std::string garbage(size, '\0');
        for (char& byte : garbage) {
            byte = static_cast<char>(random());
        }
        SCOPED_TRACE(size);
        testing::WriteBytes(path_, garbage);
        ExpectDefaults(path_);
        TIniFile(path_).WriteInteger("App", "Sprache", 0);
        EXPECT_EQ(TIniFile(path_).ReadInteger("App", "Sprache", 1), 0);
        // The garbage must survive as the file's first size bytes, with the written key placed
        // after it.
        EXPECT_EQ(testing::ReadBytes(path_).substr(0, size), garbage);
    }
}

TEST_F(TIniFileFault, WriteThroughALinkKeepsTheLink) {
    fs::create_directory(folder_.File("dotfiles"));
    const std::string target = folder_.File("dotfiles/Durnask_CAN.ini");
    testing::WriteBytes(target, kSettings);
    // path_ becomes a symlink into dotfiles; the write must land in the target and leave path_ a
    // link rather than a regular file.
    fs::create_symlink(target, path_);
    TIniFile(path_).WriteInteger("Form", "Top", 1);
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(TIniFile(target).ReadInteger("Form", "Top", 100), 1);
}

TEST_F(TIniFileFault, DanglingLinkRefusesTheWrite) {
    // The link points at a file that does not exist; the write is refused instead of creating the
    // target or replacing the link, so the folder still holds only the link.
    fs::create_symlink(folder_.File("nowhere.ini"), path_);
    ExpectDefaults(path_);
    ExpectWriteRefused(path_);
    EXPECT_TRUE(fs::is_symlink(path_));
    ExpectFolderHolds({"Durnask_CAN.ini"});
}

// A write that fails halfway, as on a full disk: here the file size limit stops it.
TEST_F(TIniFileFault, FailedWriteLeavesTheOldFile) {
    testing::WriteBytes(path_, kSettings);
    // The rlimit and signal change stay inside the child; the child returns 0 only if the write
    // threw.
    const int status = testing::RunInChild([this] {
        // Ignored so that exceeding the file size limit makes the write call fail with an error
        // instead of killing the child with SIGXFSZ.
        std::signal(SIGXFSZ, SIG_IGN);
        // 16 bytes is well below the size of kSettings, so the full new contents can never be
        // written.
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            TIniFile(path_).WriteInteger("Form", "Top", 1);
        } catch (const EIniFileException&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(status, 0) << "the write did not fail";
    EXPECT_EQ(testing::ReadBytes(path_), kSettings);
    ExpectFolderHolds({"Durnask_CAN.ini"});
}

// A writer killed at any moment leaves the old contents or the new, never a mix.
TEST_F(TIniFileFault, KillDuringWritesLeavesAWholeFile) {
    // Long enough that a kill often lands while the bytes are being written.
    const std::string padding = "; " + std::string(200, '-') + "\r\n";
    // Each padding line is 204 bytes (2 + 200 + 2), so filler is 20400 bytes and each version of
    // the file is over 40 KB, differing only in the Top value.
    std::string filler;
    for (int line = 0; line < 100; ++line) {
        filler += padding;
    }
    const std::string one = filler + "[Form]\r\nTop=1\r\n" + filler;
    const std::string two = filler + "[Form]\r\nTop=2\r\n" + filler;
    testing::WriteBytes(path_, one);

    std::mt19937 random(6);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    for (int round = 0; round < 30; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Alternates the values 2 and 1, matching two and one, and never stops on its own;
            // only the SIGKILL below ends it.
            for (std::int32_t value = 2;; value = 3 - value) {
                TIniFile(path_).WriteInteger("Form", "Top", value);
            }
        }
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Confirms the child died of the kill, not of an exit or exception, so the round did test
        // an interrupted writer.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself";
        const std::string contents = testing::ReadBytes(path_);
        // A torn, truncated or interleaved file would match neither version.
        ASSERT_TRUE(contents == one || contents == two) << "round " << round;
    }
}

} // namespace
} // namespace tessarel
