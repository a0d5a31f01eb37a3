/*
 * Times the DCF check and sign on a large device file and on two hostile shapes. The large file is
 * the fixture placed behind about 5 MB of manufacturer objects. Each benchmark builds its text
 * once, outside the timed loop. The shape benchmarks report their size as the complexity N, so the
 * library fits a linear curve over the sizes run.
 */
#include "dcf/DcfCheck.h"
#include "dcf/DcfSign.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace tessarel::dcf;

// Decimal megabytes. The loop stops only after the object that crosses this size, so the text ends
// up slightly larger.
constexpr std::size_t kFileBytes = 5 * 1000 * 1000;

// A manufacturer's dictionary of about 5 MB before the encoder's objects, so that every
// look-up of theirs has the whole file in front of it; the SRDO 2 signature is wrong, so
// that sign has a value to write.
std::string LargeDeviceFile() {
    std::ifstream fixture(TESSAREL_DCF_FIXTURE, std::ios::binary);
    std::stringstream encoder;
    encoder << fixture.rdbuf();
    std::string text;
    // Each object, with its eight subindexes, adds about 1,085 bytes, so some 4,600 objects are
    // written from index 0x2000 upward.
    for (unsigned index = 0x2000; text.size() < kFileBytes; ++index) {
        char name[16];
        std::snprintf(name, sizeof name, "%04X", index & 0xFFFF);
        text.append("[").append(name).append("]\nParameterName=Manufacturer object\n");
        text.append("ObjectType=0x9\nSubNumber=8\n\n");
        for (int sub = 0; sub < 8; ++sub) {
            text.append("[").append(name).append("sub").append(std::to_string(sub));
            text.append("]\nParameterName=Value\nObjectType=0x7\nDataType=0x0007\n");
            text.append("AccessType=rw\nDefaultValue=0x12345678\nParameterValue=0x12345678\n\n");
        }
    }
    // The fixture goes last, so the encoder's objects come only after the whole manufacturer
    // dictionary.
    std::string tail = encoder.str();
    // The fixture must hold this exact text. The replace overwrites its 21 characters and changes
    // only the last digit.
    const std::size_t signature = tail.find("ParameterValue=0x1C7F");
    tail.replace(signature, 21, "ParameterValue=0x1C7E");
    return text + tail;
}

void CheckFiveMegabytes(benchmark::State& state) {
    const std::string text = LargeDeviceFile();
    for (auto _ : state) {
        tessarel::check::ConfigurationCheck check = CheckDcf(text, std::nullopt);
        benchmark::DoNotOptimize(check);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(CheckFiveMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);

void CheckAndSignFiveMegabytes(benchmark::State& state) {
    const std::string text = LargeDeviceFile();
    for (auto _ : state) {
        // The check runs again inside each iteration, so this figure includes it; the gap to
        // CheckFiveMegabytes is the signing.
        std::string signedText = SignDcf(text, CheckDcf(text, std::nullopt));
        benchmark::DoNotOptimize(signedText);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(CheckAndSignFiveMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The hostile shapes: as many sections repeated under another spelling, and an object
// list so long that listing an added object must not look at it once per entry.
std::string RepeatedSections(int count) {
    std::string text;
    char names[64];
    // Two headers for one subindex, plain and with a leading zero. For example, i = 300 gives
    // [2001sub2C] and [2001sub02C]; there are 256 subindexes per index.
    for (int i = 0; i < count; ++i) {
        std::snprintf(names, sizeof names, "[%04Xsub%X]\n[%04Xsub0%X]\n", 0x2000 + i / 256, i % 256,
                      0x2000 + i / 256, i % 256);
        text += names;
    }
    return text;
}

void CheckRepeatedSections(benchmark::State& state) {
    const std::string text = RepeatedSections(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tessarel::check::ConfigurationCheck check = CheckDcf(text, std::nullopt);
        benchmark::DoNotOptimize(check);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CheckRepeatedSections)
    ->Unit(benchmark::kMillisecond)
    ->Arg(80000)
    ->Arg(320000)
    ->Complexity(benchmark::oN);

void SignIntoALongObjectList(benchmark::State& state) {
    // SRDO 1 without its signature object, which sign then adds and lists.
    std::string text = "[1301sub1]\nParameterValue=1\n[1301sub2]\nParameterValue=25\n"
                       "[1301sub3]\nParameterValue=20\n[1301sub5]\nParameterValue=0x101\n"
                       "[1301sub6]\nParameterValue=0x102\n[1381sub0]\nParameterValue=8\n";
    const std::uint32_t mapping[] = {0x61200108, 0x61210108, 0x61200208, 0x61210208,
                                     0x61200308, 0x61210308, 0x61200408, 0x61210408};
    for (int sub = 1; sub <= 8; ++sub) {
        text += "[1381sub" + std::to_string(sub) +
                "]\nParameterValue=" + std::to_string(mapping[sub - 1]) + "\n";
    }
    text += "[OptionalObjects]\n";
    // range(0) list entries, all naming the same index, followed by SupportedObjects with their
    // count.
    for (std::int64_t i = 1; i <= state.range(0); ++i) {
        text += std::to_string(i) + "=0x2000\n";
    }
    text += "SupportedObjects=" + std::to_string(state.range(0)) + "\n";
    for (auto _ : state) {
        std::string signedText = SignDcf(text, CheckDcf(text, std::nullopt));
        benchmark::DoNotOptimize(signedText);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SignIntoALongObjectList)
    ->Unit(benchmark::kMillisecond)
    ->Arg(20000)
    ->Arg(80000)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
