/*
 * Tests ReplaceFileContents and ReadWholeFile on a real file system. Cases cover the reason and
 * leftAsItWas of each refusal, links in a sticky folder anyone may write to, and a file changed
 * since it was read. Others cover kept access lists, attributes and modes, writes cut short by a
 * size limit or a signal, the longest names, and a folder that takes no new file. Most checks also
 * count the folder's entries, so no extra file may outlive a write. Cases needing root, another
 * user, a system call filter or extended attributes skip where the machine lacks them, and
 * whatever changes the process for good runs in a child.
 */
#include "files/FileRead.h"
#include "files/FileReplace.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Unprivileged.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <optional>
#include <ostream>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>

namespace tessarel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOld = "[Form]\nTop=1\n";
constexpr std::string_view kNew = "[Form]\nTop=2\nLeft=3\n";

// The permission bits including set-user-ID, set-group-ID and sticky, or 0 when stat fails.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Compared before and after a write, it tells an in-place update from a new file put in its place.
ino_t InodeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Counts every entry but . and ..; a count above the files a test made means something, such as a
// temporary file, was left.
std::size_t EntriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// --- Why a write or a read failed, and whether a file was left --------------------------

struct RefusalCase {
    const char* name;
    // Sets up the scene in a fresh folder and returns the path to write.
    std::function<std::string(const testing::TemporaryFolder&)> arrange; // gives the path
    // Whether the file at the path is still there as it was after the refused write.
    bool leftAsItWas;
    // The system's error message or the library's own words, compared exactly.
    std::string_view reason;
};

// Makes gtest show only the case name for a failing parameter.
void PrintTo(const RefusalCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class FileReplaceRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FileReplaceRefusal, SaysWhyAndWhetherAFileWasLeft) {
    const testing::TemporaryFolder folder;
    const std::string path = GetParam().arrange(folder);
    const FileReplaced result = ReplaceFileContents(path, kNew);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.leftAsItWas, GetParam().leftAsItWas);
    EXPECT_EQ(result.reason, GetParam().reason);
}

// Only the read-only case has a regular file at the path, so only it expects the file left as it
// was.
INSTANTIATE_TEST_SUITE_P(
    Paths, FileReplaceRefusal,
    ::testing::Values(RefusalCase{"read_only_file",
                                  [](const testing::TemporaryFolder& folder) {
                                      testing::WriteBytes(folder.File("a.ini"), kOld);
                                      fs::permissions(folder.File("a.ini"), fs::perms::owner_read);
                                      return folder.File("a.ini");
                                  },
                                  true, "the file is read-only"},
                      RefusalCase{"missing_folder",
                                  [](const testing::TemporaryFolder& folder) {
                                      return folder.File("missing/a.ini");
                                  },
                                  false, "No such file or directory"},
                      RefusalCase{"file_in_place_of_the_folder",
                                  [](const testing::TemporaryFolder& folder) {
                                      testing::WriteBytes(folder.File("config"), kOld);
                                      return folder.File("config/a.ini");
                                  },
                                  false, "Not a directory"},
                      RefusalCase{"folder_in_place_of_the_file",
                                  [](const testing::TemporaryFolder& folder) {
                                      fs::create_directory(folder.File("a.ini"));
                                      return folder.File("a.ini");
                                  },
                                  false, "Is a directory"},
                      RefusalCase{"pipe_in_place_of_the_file",
                                  [](const testing::TemporaryFolder& folder) {
                                      ::mkfifo(folder.File("a.ini").c_str(), 0644);
                                      return folder.File("a.ini");
                                  },
                                  false, "not a regular file"},
                      RefusalCase{"dangling_link",
                                  [](const testing::TemporaryFolder& folder) {
                                      // The link's target is never created.
                                      fs::create_symlink(folder.File("nowhere"),
                                                         folder.File("a.ini"));
                                      return folder.File("a.ini");
                                  },
                                  false, "the link points to no file"},
                      RefusalCase{"empty_name",
                                  [](const testing::TemporaryFolder&) { return std::string(); },
                                  false, "No such file or directory"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST(FileReplace, AWriteStoppedHalfwaySaysWhyAndLeavesTheFile) {
    const testing::TemporaryFolder folder;
    const std::string existing = folder.File("a.ini");
    testing::WriteBytes(existing, kOld);
    // The size limit stands in for a full disk: the write stops after a few bytes.
    const auto WriteUnderALimit = [&](const std::string& path) {
        return testing::RunInChild([&] {
            // SIGXFSZ would end the child at the limit; ignored, the write fails with EFBIG
            // instead, whose message is File too large.
            std::signal(SIGXFSZ, SIG_IGN);
            // Four bytes, below the length of either text.
            const rlimit limit{4, 4};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const FileReplaced result = ReplaceFileContents(path, kNew);
            // 1 when refused with the old file left, 2 when refused with none, 0 for any other
            // outcome.
            return !result && result.reason == "File too large" ? (result.leftAsItWas ? 1 : 2) : 0;
        });
    };
    EXPECT_EQ(WriteUnderALimit(existing), 1);
    // A refused new file must not stay either: the folder ends holding only a.ini, with its old
    // bytes.
    EXPECT_EQ(WriteUnderALimit(folder.File("new.ini")), 2);
    EXPECT_EQ(testing::ReadBytes(existing), kOld);
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

// A sticky folder anyone may write to, as /tmp, with links in it of another user's and
// of the folder's owner: to a file and to a private folder of the writer's.
struct StickyFolderCase {
    const char* name;
    // Relative to the test's folder.
    const char* path; // under the test's folder; the file written is always target.ini
    bool followed;
};

void PrintTo(const StickyFolderCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class FileReplaceThroughAStickyFolder : public ::testing::TestWithParam<StickyFolderCase> {};

TEST_P(FileReplaceThroughAStickyFolder, FollowsNoLinkAnotherUserPlantedThere) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can plant a link of another user's";
    }
    const StickyFolderCase& testCase = GetParam();
    const testing::TemporaryFolder folder;
    const std::string shared = folder.File("shared");
    fs::create_directory(shared);
    // Mode 1777: anyone may add entries, but the sticky bit lets only an entry's owner, or the
    // folder's, remove or rename it.
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const std::string privateFolder = folder.File("private");
    fs::create_directory(privateFolder);
    // Mode 0700, so the target is reached only by the test's own user.
    fs::permissions(privateFolder, fs::perms::owner_all);
    const std::string target = privateFolder + "/target.ini";
    testing::WriteBytes(target, kOld);
    const testing::User other = testing::UnprivilegedUser();
    // Planted links are handed to the other user; the rest stay with the test's user, who also
    // owns the shared folder.
    for (const auto& [link, to, planted] :
         {std::tuple("planted.ini", target, true), std::tuple("own.ini", target, false),
          std::tuple("planted", privateFolder, true), std::tuple("own", privateFolder, false)}) {
        fs::create_symlink(to, shared + "/" + link);
        if (planted) {
            // lchown changes the link itself, not what it points to.
            ASSERT_EQ(::lchown((shared + "/" + link).c_str(), other.uid, other.gid), 0);
        }
    }
    // Links outside the sticky folder that lead through it.
    fs::create_symlink(shared + "/planted.ini", folder.File("to-planted.ini"));
    // Relative, so it resolves from the test's folder to shared/planted.
    fs::create_symlink("shared/planted", folder.File("to-planted"));

    const FileReplaced result = ReplaceFileContents(folder.File(testCase.path), kNew);
    // The reason is printed when the outcome is wrong.
    EXPECT_EQ(result.replaced, testCase.followed) << result.reason;
    EXPECT_EQ(testing::ReadBytes(target), testCase.followed ? kNew : kOld);
    if (!testCase.followed) {
        EXPECT_EQ(result.reason,
                  "it is a link that another user put in a folder anyone may write to");
    }
    // target.ini alone, so no temporary file stayed beside it whichever way the write went.
    EXPECT_EQ(EntriesIn(privateFolder), 1u);
}

// A link of the folder's owner or the writer's own is followed, as the kernel does.
INSTANTIATE_TEST_SUITE_P(
    Links, FileReplaceThroughAStickyFolder,
    ::testing::Values(
        StickyFolderCase{"planted_link_to_the_file", "shared/planted.ini", false},
        StickyFolderCase{"own_link_to_the_file", "shared/own.ini", true},
        StickyFolderCase{"chain_through_a_planted_link", "to-planted.ini", false},
        StickyFolderCase{"planted_link_to_a_folder", "shared/planted/target.ini", false},
        StickyFolderCase{"own_link_to_a_folder", "shared/own/target.ini", true},
        StickyFolderCase{"chain_through_a_planted_folder_link", "to-planted/target.ini", false},
        StickyFolderCase{"back_out_of_a_planted_folder_link",
                         "shared/planted/../private/target.ini", false}),
    [](const ::testing::TestParamInfo<StickyFolderCase>& info) { return info.param.name; });

// --- A file another writer changed after it was read -----------------------------------

struct EditCase {
    const char* name;
    std::function<void(const std::string&)> edit;
};

void PrintTo(const EditCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class FileReplaceAfterAnEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(FileReplaceAfterAnEdit, IsRefusedAndTheEditKept) {
    const testing::TemporaryFolder folder;
    const std::string path = folder.File("a.dcf");
    testing::WriteBytes(path, kOld);
    // The identity from this read is what the later replace checks the file against.
    const FileRead read = ReadWholeFile(path);
    ASSERT_EQ(read.outcome, FileRead::Outcome::Read);
    GetParam().edit(path);
    const std::string edited = testing::ReadBytes(path);

    const FileReplaced result =
        ReplaceFileContents(path, kNew, InLockedFolder::Refuse, read.identity);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.leftAsItWas);
    // The library's own reason for a file changed since it was read.
    EXPECT_EQ(result.reason, kChangedSinceReadReason);
    EXPECT_EQ(testing::ReadBytes(path), edited);
    // No temporary file left beside the edited one.
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

// Sets both the access and the modification time to whole seconds.
void SetModified(const std::string& path, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, FileReplaceAfterAnEdit,
    ::testing::Values(EditCase{"longer",
                               [](const std::string& path) {
                                   testing::WriteBytes(path, "[Form]\nTop=1\nLeft=5\n");
                               }},
                      // The same size and inode: only the time tells.
                      EditCase{"same_size",
                               [](const std::string& path) {
                                   testing::WriteBytes(path, "[Form]\nTop=7\n");
                                   // A fixed time, not the one the file had when read, is the only
                                   // sign of this edit.
                                   SetModified(path, 1000000000);
                               }},
                      EditCase{"replaced_by_another_file",
                               [](const std::string& path) {
                                   // The status before anything changes, whose modification time
                                   // the new file is given.
                                   const struct stat before = [&] {
                                       struct stat status {};
                                       ::stat(path.c_str(), &status);
                                       return status;
                                   }();
                                   testing::WriteBytes(path + ".new", kOld);
                                   // Same contents and, to the nanosecond, the same modification
                                   // time, so only the inode changed by the rename tells the edit.
                                   const timespec times[2] = {before.st_mtim, before.st_mtim};
                                   ::utimensat(AT_FDCWD, (path + ".new").c_str(), times, 0);
                                   fs::rename(path + ".new", path);
                               }}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST(FileReplace, AFileStillAsReadIsReplaced) {
    const testing::TemporaryFolder folder;
    const std::string path = folder.File("a.dcf");
    testing::WriteBytes(path, kOld);
    const FileRead read = ReadWholeFile(path);
    // With no edit between read and write the identity still matches, and the write goes through.
    EXPECT_TRUE(ReplaceFileContents(path, kNew, InLockedFolder::Refuse, read.identity));
    EXPECT_EQ(testing::ReadBytes(path), kNew);
}

// --- What the mode bits do not hold ------------------------------------------------------

std::string AttributeOf(const std::string& path, const char* name) {
    char value[256];
    // Reads up to 256 bytes; a missing attribute, or one longer than that, gives an empty string.
    const ssize_t length = ::getxattr(path.c_str(), name, value, sizeof value);
    return length < 0 ? std::string() : std::string(value, static_cast<std::size_t>(length));
}

// An access list as the kernel stores it: a version, then (tag, permissions, id) entries.
std::string
AccessList(std::initializer_list<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>> entries) {
    std::string bytes;
    // Appends size bytes of value, lowest byte first: Append(0x0102, 2) gives 0x02 then 0x01.
    const auto Append = [&bytes](std::uint32_t value, int size) {
        for (int index = 0; index < size; ++index) {
            bytes.push_back(static_cast<char>(value >> (8 * index)));
        }
    };
    // Four bytes of version, then eight bytes per entry: two of tag, two of permissions, four of
    // id.
    Append(2, 4);
    for (const auto& [tag, permissions, id] : entries) {
        Append(tag, 2);
        Append(permissions, 2);
        Append(id, 4);
    }
    return bytes;
}

TEST(FileReplace, KeepsTheAccessListAndTheUsersAttributes) {
    const testing::TemporaryFolder folder;
    const std::string path = folder.File("a.dcf");
    testing::WriteBytes(path, kOld);
    ::chmod(path.c_str(), 0640);
    constexpr std::uint32_t kAnyone = 0xFFFFFFFF;
    // The owning group reads only; one more user may write, so the mask is rw.
    const std::string list = AccessList({{0x01, 6, kAnyone},
                                         {0x02, 6, testing::UnprivilegedUser().uid + 1},
                                         {0x04, 4, kAnyone},
                                         {0x10, 6, kAnyone},
                                         {0x20, 0, kAnyone}});
    // If the file system takes either attribute neither, the test cannot tell anything and skips.
    if (::setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0 ||
        ::setxattr(path.c_str(), "user.station", "bench 3", 7, 0) != 0) {
        GTEST_SKIP() << "no access lists or user attributes here";
    }
    ASSERT_EQ(ModeOf(path), 0660u); // the group bits show the mask

    ASSERT_TRUE(ReplaceFileContents(path, kNew));
    EXPECT_EQ(testing::ReadBytes(path), kNew);
    // The list comes back byte for byte, as do the user attribute and the mode with its mask in
    // the group bits.
    EXPECT_EQ(AttributeOf(path, "system.posix_acl_access"), list);
    EXPECT_EQ(AttributeOf(path, "user.station"), "bench 3");
    EXPECT_EQ(ModeOf(path), 0660u);
}

// --- A write interrupted by a signal ------------------------------------------------------

class FileReplaceInterrupted : public ::testing::TestWithParam<int> {};

TEST_P(FileReplaceInterrupted, LeavesNoTemporaryFile) {
    const testing::TemporaryFolder folder;
    const std::string path = folder.File("a.dcf");
    testing::WriteBytes(path, kOld);
    const std::string contents(16 << 20, 'x'); // long enough to be caught midway
    // The child makes the write while the parent watches the folder for its temporary file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(GetParam(), SIG_DFL); // a shell may have left it ignored
        // Its result goes unchecked; the parent judges by what the folder holds afterwards.
        ReplaceFileContents(path, contents);
        ::_exit(0);
    }
    // A second entry means the temporary file exists, so the signal lands during the write. If the
    // child ends first, nothing was caught midway and the test skips.
    while (EntriesIn(folder.Path()) < 2) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            GTEST_SKIP() << "the write ended before the signal could be sent";
        }
    }
    ::kill(child, GetParam());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Ended by the signal as it would have been; or done, if the rename came first.
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    // However it ended, the temporary file is gone and the file holds one whole text, old or new.
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
    const std::string left = testing::ReadBytes(path);
    EXPECT_TRUE(left == kOld || left == contents);
}

INSTANTIATE_TEST_SUITE_P(Signals, FileReplaceInterrupted,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // sigabbrev_np, a glibc function, names each case after its signal's
                             // short name, such as INT.
                             return std::string(sigabbrev_np(info.param));
                         });

TEST(FileRead, SaysWhyAFileCannotBeRead) {
    const testing::TemporaryFolder folder;
    fs::create_directory(folder.File("folder"));
    ::mkfifo(folder.File("pipe").c_str(), 0644);
    struct Case {
        std::string path;
        FileRead::Outcome outcome;
        std::string_view reason;
    };
    // A missing path is told apart from one that exists but is no regular file.
    for (const Case& c :
         {Case{folder.File("missing"), FileRead::Outcome::Missing, "No such file or directory"},
          Case{folder.File("folder"), FileRead::Outcome::Unusable, "Is a directory"},
          Case{folder.File("pipe"), FileRead::Outcome::Unusable, "not a regular file"}}) {
        const FileRead read = ReadWholeFile(c.path);
        EXPECT_EQ(read.outcome, c.outcome) << c.path;
        EXPECT_EQ(read.reason, c.reason) << c.path;
    }
    const std::string unreadable = folder.File("unreadable");
    testing::WriteBytes(unreadable, kOld);
    // Write-only for its owner, who becomes the unprivileged user. The folder is opened to all so
    // that user can reach the file and be refused only by its mode.
    fs::permissions(unreadable, fs::perms::owner_write);
    ::chown(unreadable.c_str(), testing::UnprivilegedUser().uid, testing::UnprivilegedUser().gid);
    fs::permissions(folder.Path(), fs::perms::all);
    // nullopt where there is no such user, else the lambda's result, 1 for true.
    const std::optional<int> refused = testing::RunUnprivileged([&] {
        const FileRead read = ReadWholeFile(unreadable);
        return read.outcome == FileRead::Outcome::Unusable && read.reason == "Permission denied";
    });
    if (!refused) {
        GTEST_SKIP() << "no user without root powers to read as";
    }
    EXPECT_EQ(refused, 1);
}

// --- The mode and owner of the new file ---------------------------------------------------

// Makes one system call fail with error, for the rest of the process.
bool RefuseSystemCall(unsigned number, unsigned error) {
    // A classic BPF program over seccomp_data: it loads the system call number and falls to the
    // next instruction when it equals number, returning error as errno. Otherwise it skips one
    // instruction and allows the call.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, number, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | error),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // Without CAP_SYS_ADMIN the kernel takes a filter only once no_new_privs is set, and neither
    // can be undone, hence callers run this in a child.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Makes fchmod fail as on a file system without modes, for the rest of the process.
bool RefuseModeChanges() {
    return RefuseSystemCall(__NR_fchmod, EPERM);
}

TEST(FileReplace, RefusesWhereTheAttributesCannotBeKept) {
    const testing::TemporaryFolder folder;
    const std::string path = folder.File("a.dcf");
    testing::WriteBytes(path, kOld);
    if (::setxattr(path.c_str(), "user.station", "bench 3", 7, 0) != 0) {
        GTEST_SKIP() << "no user attributes here";
    }
    constexpr int kNoFilter = 3;
    // In a child, since the filter stays for the rest of the process.
    const int status = testing::RunInChild([&] {
        // As a file system that takes no attributes on the new file.
        if (!RefuseSystemCall(__NR_fsetxattr, ENOTSUP)) {
            return kNoFilter;
        }
        const FileReplaced result = ReplaceFileContents(path, kNew);
        // 0 only when the write is refused, the old file left, and the reason carries the system's
        // message.
        return !result && result.leftAsItWas &&
                       result.reason == "its access list or extended attributes cannot be kept "
                                        "(Operation not supported)"
                   ? 0
                   : 1;
    });
    if (status == kNoFilter) {
        GTEST_SKIP() << "no system call filter here to make fsetxattr fail";
    }
    EXPECT_EQ(status, 0);
    // The old contents and attribute stay, and no temporary file is left.
    EXPECT_EQ(testing::ReadBytes(path), kOld);
    EXPECT_EQ(AttributeOf(path, "user.station"), "bench 3");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

struct ModeCase {
    const char* name;
    // Mode given to the file before the write.
    std::optional<mode_t> old; // nullopt: no file yet
    // The child's umask while it writes.
    mode_t umask;
    // Whether fchmod fails with EPERM in the child.
    bool modeChangesFail;
    // The mode the file must end with.
    mode_t expected;
};

void PrintTo(const ModeCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class FileReplaceMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(FileReplaceMode, NeverOpensTheFileWiderThanItsFinalMode) {
    const ModeCase& c = GetParam();
    const testing::TemporaryFolder folder;
    const std::string path = folder.File("a.dcf");
    if (c.old) {
        testing::WriteBytes(path, kOld);
        ASSERT_EQ(::chmod(path.c_str(), *c.old), 0);
    }
    constexpr int kNoFilter = 3;
    const int status = testing::RunInChild([&] {
        ::umask(c.umask);
        // The filter is installed only when the case asks; the child's status carries 0, 1 or
        // kNoFilter.
        if (c.modeChangesFail && !RefuseModeChanges()) {
            return kNoFilter;
        }
        return ReplaceFileContents(path, kNew) ? 0 : 1;
    });
    if (status == kNoFilter) {
        GTEST_SKIP() << "no system call filter here to make fchmod fail";
    }
    ASSERT_EQ(status, 0);
    EXPECT_EQ(testing::ReadBytes(path), kNew);
    EXPECT_EQ(ModeOf(path), c.expected) << std::oct << ModeOf(path);
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

// An existing file keeps its mode whatever the umask, set-ID bits included. A new file gets 0666
// less the umask, so umask 027 gives 0640. With fchmod refused and umask 0 the result is still
// 0600, so the file must be created no wider than its final mode.
INSTANTIATE_TEST_SUITE_P(
    Modes, FileReplaceMode,
    ::testing::Values(ModeCase{"kept", 0640, 022, false, 0640},
                      ModeCase{"kept_whatever_the_umask", 0666, 077, false, 0666},
                      ModeCase{"set_user_id_survives", 04755, 022, false, 04755},
                      ModeCase{"set_group_id_survives", 02755, 022, false, 02755},
                      ModeCase{"new_file_as_any_new_file", std::nullopt, 027, false, 0640},
                      ModeCase{"private_file_without_mode_changes", 0600, 0, true, 0600}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// --- Long names ----------------------------------------------------------------------------

TEST(FileReplace, NamesUpToTheLongestTheFolderTakes) {
    const testing::TemporaryFolder folder;
    // The longest name, in bytes, that this folder takes.
    const long nameMax = ::pathconf(folder.Path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 20);
    const auto longest = static_cast<std::size_t>(nameMax);
    std::string umlauts;
    // Whole two-byte characters up to the limit; with an odd limit such as 255 the name has 254
    // bytes.
    while (umlauts.size() + 2 <= longest) {
        umlauts += "\xC3\xA4"; // a two-byte character, cut nowhere but at its start
    }
    // Names ten and nine bytes short of the limit and one at it, in one-byte letters, then the
    // two-byte characters.
    for (const std::string& name : {std::string(longest - 10, 'a'), std::string(longest - 9, 'b'),
                                    std::string(longest, 'c'), umlauts}) {
        SCOPED_TRACE(name.size());
        const std::string path = folder.File(name);
        testing::WriteBytes(path, kOld);
        const FileReplaced result = ReplaceFileContents(path, kNew);
        EXPECT_TRUE(result) << result.reason;
        EXPECT_EQ(testing::ReadBytes(path), kNew);
        fs::remove(path);
        // Removing the file must leave the folder empty, so the replacement left no other entry.
        EXPECT_EQ(EntriesIn(folder.Path()), 0u);
    }
}

// --- A folder that takes no new file -----------------------------------------------------

class FileReplaceInLockedFolder : public ::testing::Test {
protected:
    // The folder belongs to someone else (or is read-only to its owner, who is not root);
    // the files in it belong to the unprivileged user.
    void SetUp() override {
        const testing::User user = testing::UnprivilegedUser();
        for (const char* name : {"writable.ini", "read-only.ini"}) {
            testing::WriteBytes(folder_.File(name), kOld);
            // The files belong to the unprivileged user, who may therefore change their contents
            // but not the folder.
            ASSERT_EQ(::chown(folder_.File(name).c_str(), user.uid, user.gid), 0);
        }
        ::chmod(folder_.File("writable.ini").c_str(), 0640);
        ::chmod(folder_.File("read-only.ini").c_str(), 0440);
        // Mode 0555, so the unprivileged user may list the folder and open its files but not add,
        // remove or rename entries.
        fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    }

    // The outcome of a write as the unprivileged user: 0 written, 1 refused with the file
    // left, 2 refused with no file left, 3 anything else. nullopt: no such user here.
    std::optional<int> WriteAsUser(const std::string& name,
                                   std::string_view contents = kNew) const {
        const std::string path = folder_.File(name);
        return testing::RunUnprivileged([path, contents] {
            // 4 matches no outcome the tests expect, so such a run fails rather than passing
            // unchecked.
            if (::access(FolderOfTest(path).c_str(), W_OK) == 0) {
                return 4; // the folder takes new files after all: nothing tested
            }
            const FileReplaced result = ReplaceFileContents(path, contents);
            if (result) {
                return 0;
            }
            // A refusal without a reason is counted as unexpected.
            if (result.reason.empty()) {
                return 3;
            }
            return result.leftAsItWas ? 1 : 2;
        });
    }

    static std::string FolderOfTest(const std::string& path) {
        return fs::path(path).parent_path().string();
    }

    testing::TemporaryFolder folder_;
};

TEST_F(FileReplaceInLockedFolder, AWritableFileIsUpdatedInPlace) {
    // The inode before the write shows the file is rewritten where it is rather than replaced by a
    // new one.
    const ino_t inode = InodeOf(folder_.File("writable.ini"));
    const std::optional<int> outcome = WriteAsUser("writable.ini");
    if (!outcome) {
        GTEST_SKIP() << "no user without root powers to write as";
    }
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(testing::ReadBytes(folder_.File("writable.ini")), kNew);
    EXPECT_EQ(InodeOf(folder_.File("writable.ini")), inode);
    EXPECT_EQ(ModeOf(folder_.File("writable.ini")), 0640u);
    EXPECT_EQ(WriteAsUser("writable.ini", "x"), 0); // shorter: the rest goes
    EXPECT_EQ(testing::ReadBytes(folder_.File("writable.ini")), "x");
    // Still only the two files from SetUp: no temporary file was made or left.
    EXPECT_EQ(EntriesIn(folder_.Path()), 2u);
}

TEST_F(FileReplaceInLockedFolder, ReadOnlyAndNewFilesAreStillRefused) {
    const std::optional<int> readOnly = WriteAsUser("read-only.ini");
    if (!readOnly) {
        GTEST_SKIP() << "no user without root powers to write as";
    }
    // The read-only file is refused and left. No new file can be made in the folder, so that write
    // leaves nothing.
    EXPECT_EQ(readOnly, 1);
    EXPECT_EQ(WriteAsUser("new.ini"), 2);
    EXPECT_EQ(testing::ReadBytes(folder_.File("read-only.ini")), kOld);
    EXPECT_EQ(EntriesIn(folder_.Path()), 2u);
}

} // namespace
} // namespace tessarel
