// Hostile files cost time and memory in proportion to their size: each case runs in a
// child process under a limit that work or memory growing faster than the file breaks.
#include "dcf/DcfCheck.h"
#include "dcf/DcfSign.h"
#include "signature/SignatureRecord.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace tessarel::dcf {
namespace {

// SRDO 1 at its defaults, its signature and 0x13FE: a file that checks clean.
std::string ValidConfiguration() {
    std::string text = "[1301sub1]\nParameterValue=1\n[1301sub2]\nParameterValue=25\n"
                       "[1301sub3]\nParameterValue=20\n[1301sub5]\nParameterValue=0x101\n"
                       "[1301sub6]\nParameterValue=0x102\n[1381sub0]\nParameterValue=8\n";
    const std::span<const std::uint32_t> mapping = SrdoMapping(Srdo1Page);
    for (std::size_t i = 0; i < mapping.size(); ++i) {
        text += "[1381sub" + std::to_string(i + 1) +
                "]\nParameterValue=" + std::to_string(mapping[i]) + "\n";
    }
    return text + "[13FE]\nParameterValue=0xA5\n";
}

void LimitCpuSeconds(rlim_t seconds) {
    const rlimit limit{seconds, seconds};
    if (setrlimit(RLIMIT_CPU, &limit) != 0) {
        std::_Exit(2);
    }
}

#if defined(__SANITIZE_ADDRESS__)
#define TESSAREL_ADDRESS_SPACE_UNBOUNDED 1 // the sanitizer reserves terabytes of shadow
#endif

#ifndef TESSAREL_ADDRESS_SPACE_UNBOUNDED
// The address space the process holds now, in bytes.
std::size_t AddressSpace() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void LimitAddressSpace(std::size_t bytes) {
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        std::_Exit(2);
    }
}
#endif

constexpr rlim_t kCpuSeconds = 20; // a linear pass over these files takes well under one

// A quarter of the largest file read.
constexpr std::size_t kLargeFileSize = 16u << 20;

// A clean configuration but for its stored signature of SRDO 1, which sign mends.
std::string ConfigurationToSign() {
    return ValidConfiguration() + "[13FFsub1]\nParameterValue=0x0000\n";
}

// Checks and signs `text` in a child that may hold only the text and that many times the
// large file's size more (by default its signed copy and a little more for each of them),
// and expects SRDO 1's signature written.
void ExpectSignedInBoundedMemory([[maybe_unused]] const std::string& text,
                                 [[maybe_unused]] std::size_t fileSizes = 4) {
#ifdef TESSAREL_ADDRESS_SPACE_UNBOUNDED
    GTEST_SKIP() << "no address-space limit under the address sanitizer";
#else
    EXPECT_EXIT(
        {
            LimitAddressSpace(AddressSpace() + fileSizes * kLargeFileSize);
            const std::string signedText = SignDcf(text, CheckDcf(text, std::nullopt));
            std::_Exit(signedText.find("ParameterValue=0x250D") != std::string::npos ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
#endif
}

TEST(DcfBounds, ManyRepeatedSectionsAreCheckedInLinearTime) {
    std::string text = ValidConfiguration();
    char names[64];
    for (int i = 0; i < 320000; ++i) {
        std::snprintf(names, sizeof names, "[%04Xsub%X]\n[%04Xsub0%X]\n", 0x2000 + i / 256, i % 256,
                      0x2000 + i / 256, i % 256);
        text += names;
    }
    EXPECT_EXIT(
        {
            LimitCpuSeconds(kCpuSeconds);
            const check::ConfigurationCheck check = CheckDcf(text, std::nullopt);
            std::_Exit(check.findings.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(DcfBounds, AnObjectIsListedInALongListInLinearTime) {
    constexpr int kEntries = 80000;
    std::string text = ValidConfiguration() + "[OptionalObjects]\n";
    for (int i = 1; i <= kEntries; ++i) {
        text += std::to_string(i) + "=0x2000\n";
    }
    text += "SupportedObjects=" + std::to_string(kEntries) + "\n"; // last, as some tools write it
    EXPECT_EXIT(
        {
            LimitCpuSeconds(kCpuSeconds);
            const std::string signedText = SignDcf(text, CheckDcf(text, std::nullopt));
            const bool listed = signedText.find("\n80001=0x13FF\n") != std::string::npos;
            std::_Exit(listed ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Sub-index sections whose addresses a hash fixed for every run would put on the first
// slots of the reader's index, so that each one looked up walks past all before it.
std::string SectionsAimedAtFixedSlots(std::size_t count) {
    const auto fixedHash = [](std::uint64_t value) {
        value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
        value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
        return value ^ (value >> 31);
    };
    std::string text = ValidConfiguration();
    char section[16];
    for (std::uint32_t index = 0x2000; index <= 0xFFFF && count > 0; ++index) {
        for (std::uint32_t sub = 0; sub <= 0xFF && count > 0; ++sub) {
            if ((fixedHash(std::uint64_t{index} << 9 | sub | 0x100u) & ((1u << 18) - 1)) < 2048) {
                std::snprintf(section, sizeof section, "[%04Xsub%X]\n", index, sub);
                text += section;
                --count;
            }
        }
    }
    return text;
}

TEST(DcfBounds, SectionsAimedAtTheIndexAreCheckedInLinearTime) {
    const std::string text = SectionsAimedAtFixedSlots(120000);
    EXPECT_EXIT(
        {
            LimitCpuSeconds(kCpuSeconds);
            CheckDcf(text, std::nullopt);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(DcfBounds, BlankLinesCostNoMemory) {
    // 16 M lines, which a list of the lines would need well over a gigabyte for.
    std::string text = ConfigurationToSign();
    text.resize(kLargeFileSize, '\n');
    ExpectSignedInBoundedMemory(text);
}

TEST(DcfBounds, ManyTinySectionsCostMemoryForTheDifferentOnesOnly) {
    std::string text = ConfigurationToSign();
    while (text.size() + 8 <= kLargeFileSize) {
        text += "[a]\n[1]\n";
    }
    ExpectSignedInBoundedMemory(text);
}

// Files of 16 MiB whose lines are each a section or a key: a structure for each of them
// with names, values and links of its own costs tens of bytes a line, many times a file
// whose lines are two to eleven bytes long.
struct LineShape {
    const char* name;
    std::string (*text)(std::size_t size);

    friend void PrintTo(const LineShape& shape, std::ostream* out) { *out << shape.name; }
};

std::string RepeatedUpTo(std::string text, std::string_view line, std::size_t size) {
    while (text.size() + line.size() <= size) {
        text += line;
    }
    return text;
}

// Three-byte names that no two spell alike in any case: no blanks, brackets or capitals.
std::string DifferentSections(std::size_t size) {
    std::string letters;
    for (int c = 0x21; c <= 0xFF; ++c) {
        if (c != '[' && c != ']' && !(c >= 'A' && c <= 'Z')) {
            letters.push_back(static_cast<char>(c));
        }
    }
    std::string text = ConfigurationToSign();
    std::string section = "[xyz]\n";
    for (std::size_t n = 0; text.size() + section.size() <= size; ++n) {
        section[1] = letters[n % letters.size()];
        section[2] = letters[n / letters.size() % letters.size()];
        section[3] = letters[n / letters.size() / letters.size() % letters.size()];
        text += section;
    }
    return text;
}

std::string DifferentAddresses(std::size_t size) {
    std::string text = ConfigurationToSign();
    char section[16];
    for (unsigned n = 0; text.size() + 12 <= size; ++n) {
        std::snprintf(section, sizeof section, "[%04Xsub%X]\n", 0xA000 + n / 256, n % 256);
        text += section;
    }
    return text;
}

std::string KeyLinesInOneSection(std::size_t size) {
    return RepeatedUpTo(ConfigurationToSign() + "[Padding]\n", "a=\n", size);
}

std::string EmptyKeyLines(std::size_t size) {
    return RepeatedUpTo(ConfigurationToSign() + "[Padding]\n", "=\n", size);
}

// In the section that is read and written: every look-up of a key goes through them.
std::string KeyLinesInTheSignedSection(std::size_t size) {
    return RepeatedUpTo(ConfigurationToSign(), "a=\n", size);
}

class DcfMemoryBounds : public testing::TestWithParam<LineShape> {};

TEST_P(DcfMemoryBounds, CheckAndSignNeedASmallMultipleOfTheFile) {
    // Sixteen bytes for each section and eight for each key line, with their indices.
    ExpectSignedInBoundedMemory(GetParam().text(kLargeFileSize), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DcfMemoryBounds,
    testing::Values(LineShape{"DifferentSections", DifferentSections},
                    LineShape{"DifferentAddresses", DifferentAddresses},
                    LineShape{"KeyLinesInOneSection", KeyLinesInOneSection},
                    LineShape{"EmptyKeyLines", EmptyKeyLines},
                    LineShape{"KeyLinesInTheSignedSection", KeyLinesInTheSignedSection}),
    [](const testing::TestParamInfo<LineShape>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarel::dcf
#endif
