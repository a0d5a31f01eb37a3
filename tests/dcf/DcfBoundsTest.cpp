// Hostile files cost time and memory in proportion to their size: each case runs in a
// child process under a limit that work or memory growing faster than the file breaks.
#include "dcf/DcfCheck.h"
#include "dcf/DcfSign.h"
#include "signature/SignatureRecord.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// Checks and signs `text` in a child that may hold only the text, its signed copy and a
// little more for each of them, and expects SRDO 1's signature written.
void ExpectSignedInBoundedMemory([[maybe_unused]] const std::string& text) {
#ifdef TESSAREL_ADDRESS_SPACE_UNBOUNDED
    GTEST_SKIP() << "no address-space limit under the address sanitizer";
#else
    EXPECT_EXIT(
        {
            LimitAddressSpace(AddressSpace() + 4 * kLargeFileSize);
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
            const DcfCheck check = CheckDcf(text, std::nullopt);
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

} // namespace
} // namespace tessarel::dcf
#endif
