#include "dcf/DcfCheck.h"
#include "dcf/DcfSign.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace tessarel::dcf;

constexpr std::size_t kFileBytes = 5 * 1000 * 1000;

// A manufacturer's dictionary of about 5 MB before the encoder's objects, so that every
// look-up of theirs has the whole file in front of it; the SRDO 2 signature is wrong, so
// that sign has a value to write.
std::string LargeDeviceFile() {
    std::ifstream fixture(TESSAREL_DCF_FIXTURE, std::ios::binary);
    std::stringstream encoder;
    encoder << fixture.rdbuf();
    std::string text;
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
    std::string tail = encoder.str();
    const std::size_t signature = tail.find("ParameterValue=0x1C7F");
    tail.replace(signature, 21, "ParameterValue=0x1C7E");
    return text + tail;
}

void CheckFiveMegabytes(benchmark::State& state) {
    const std::string text = LargeDeviceFile();
    for (auto _ : state) {
        DcfCheck check = CheckDcf(text, std::nullopt);
        benchmark::DoNotOptimize(check);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(CheckFiveMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);

void CheckAndSignFiveMegabytes(benchmark::State& state) {
    const std::string text = LargeDeviceFile();
    for (auto _ : state) {
        std::string signedText = SignDcf(text, CheckDcf(text, std::nullopt));
        benchmark::DoNotOptimize(signedText);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(CheckAndSignFiveMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
