#include "signature/CalculationPass.h"
#include "signature/Crc16.h"
#include "signature/SignatureRecord.h"
#include "tests/signature/BitwiseCrc16.h"

#include <array>
#include <benchmark/benchmark.h>

namespace {

using namespace tessarel;

constexpr std::array<std::u16string_view, 5> kSrdo1Texts{u"0x01", u"0x19", u"0x14", u"0x101",
                                                         u"0x102"};

void FullPassOnSrdo1Page(benchmark::State& state) {
    for (auto _ : state) {
        PassResult result = CalculateSignature(Srdo1Page, kSrdo1Texts);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(FullPassOnSrdo1Page);

SignatureRecord Srdo1Record() {
    SignatureRecord record{};
    const std::array<std::int64_t, 5> values{1, 25, 20, 0x101, 0x102};
    BuildSignatureRecord(Srdo1Page, values, record);
    return record;
}

void Crc16TableOverSrdo1Record(benchmark::State& state) {
    const SignatureRecord record = Srdo1Record();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputeCrc16(std::span(record).first(53)));
    }
}
BENCHMARK(Crc16TableOverSrdo1Record);

void Crc16BitwiseOverSrdo1Record(benchmark::State& state) {
    const SignatureRecord record = Srdo1Record();
    for (auto _ : state) {
        benchmark::DoNotOptimize(BitwiseCrc16(std::span(record).first(53)));
    }
}
BENCHMARK(Crc16BitwiseOverSrdo1Record);

} // namespace

BENCHMARK_MAIN();
