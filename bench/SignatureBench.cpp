/*
 * Times the full signature calculation pass on the SRDO 1 page, along with three CRC-16 routines
 * over the same 53-byte record. main registers each benchmark by hand, so that a fixed iteration
 * count taken from the command line can be set on each one. It then hands the remaining arguments
 * to the library.
 */
#include "bench/Srdo1Texts.h"
#include "signature/CalculationPass.h"
#include "signature/Crc16.h"
#include "signature/SignatureRecord.h"
#include "tests/signature/BitwiseCrc16.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string_view>

namespace {

using namespace tessarel;

void FullPassOnSrdo1Page(benchmark::State& state) {
    for (auto _ : state) {
        PassResult result = CalculateSignature(Srdo1Page, kSrdo1Texts);
        benchmark::DoNotOptimize(result);
    }
}

SignatureRecord Srdo1Record() {
    SignatureRecord record{};
    // The SRDO 1 page's default values, the same numbers kSrdo1Texts holds as text: 0x19 is 25 and
    // 0x14 is 20.
    const std::array<std::int64_t, 5> values{1, 25, 20, 0x101, 0x102};
    BuildSignatureRecord(Srdo1Page, values, record);
    return record;
}

template <std::uint16_t (*Crc)(std::span<const std::uint8_t>)>
void Crc16OverSrdo1Record(benchmark::State& state) {
    const SignatureRecord record = Srdo1Record();
    for (auto _ : state) {
        benchmark::DoNotOptimize(record);
        // Marking the record each round keeps the CRC from being computed once outside the loop.
        // Only the record's first 53 bytes are covered.
        benchmark::DoNotOptimize(Crc(std::span(record).first(53)));
    }
}
// "--iterations=N" runs each benchmark once for exactly N iterations, so that two runs
// under callgrind differ by a known number of them.
std::int64_t FixedIterations(int& argc, char** argv) {
    constexpr std::string_view kFlag = "--iterations=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(kFlag)) {
            // atoll gives 0 for text that is not a number, which leaves the library's own choice
            // of iterations in place.
            const std::int64_t iterations = std::atoll(argument.substr(kFlag.size()).data());
            // The flag is removed by shifting the later arguments down, so benchmark::Initialize
            // never sees it and does not reject it as unrecognized.
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            return iterations;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::int64_t iterations = FixedIterations(argc, argv);
    for (benchmark::internal::Benchmark* registered : {
             benchmark::RegisterBenchmark("FullPassOnSrdo1Page", FullPassOnSrdo1Page),
             benchmark::RegisterBenchmark("Crc16SlicedOverSrdo1Record",
                                          Crc16OverSrdo1Record<ComputeCrc16>),
             benchmark::RegisterBenchmark("Crc16TableOverSrdo1Record",
                                          Crc16OverSrdo1Record<Crc16ByteAtATime>),
             benchmark::RegisterBenchmark("Crc16BitwiseOverSrdo1Record",
                                          Crc16OverSrdo1Record<BitwiseCrc16>),
         }) {
        if (iterations > 0) {
            registered->Iterations(iterations);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
