// device check against the simulated encoder behind a serial-line adapter on a
// pseudo-terminal: how many SDO exchanges a check needs, the time of one exchange, and
// the check's whole time against that count times the round trip (goal: at most 2).
#include "can/SlcanChannel.h"
#include "device/DeviceReader.h"
#include "device/DeviceSource.h"
#include "tests/support/device/SimulatedSlcanAdapter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace std::chrono_literals;
using tessarel::testing::SimulatedEncoder;
using tessarel::testing::SimulatedSlcanAdapter;

struct Bus {
    SimulatedEncoder encoder{5};
    SimulatedSlcanAdapter adapter{encoder};
    std::unique_ptr<tessarel::can::CanChannel> channel = tessarel::can::OpenSlcanChannel(
        adapter.SlavePath(), *tessarel::can::ParseBitrate("250k"), 1000ms);
    tessarel::device::SdoClient client{*channel, 5, 1000ms};
};

// One expedited upload: a request out and its answer in.
void SdoExchange(benchmark::State& state) {
    Bus bus;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bus.client.Upload(0x13FF, 1));
    }
}
BENCHMARK(SdoExchange)->Unit(benchmark::kMicrosecond);

std::size_t CheckOnce(tessarel::device::SdoClient& client) {
    const std::size_t before = client.Exchanges();
    tessarel::device::DeviceReader reader(client);
    tessarel::check::ConfigurationCheck check;
    check.nodeId = 5;
    tessarel::device::DeviceSource source(reader);
    tessarel::check::CheckEncoderObjects(source, check);
    tessarel::check::NoteConfigurationValid(source, check, "device sign writes it");
    benchmark::DoNotOptimize(check);
    return client.Exchanges() - before;
}

void DeviceCheck(benchmark::State& state) {
    Bus bus;
    constexpr int kRoundTrips = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRoundTrips; ++i) {
        bus.client.Upload(0x13FF, 1);
    }
    const double roundTrip =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        kRoundTrips;
    std::size_t exchanges = 0;
    double checkTime = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        exchanges = CheckOnce(bus.client);
        checkTime +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    const double perCheck = checkTime / static_cast<double>(state.iterations());
    state.counters["exchanges"] = static_cast<double>(exchanges);
    state.counters["exchange_us"] = roundTrip * 1e6;
    state.counters["ratio"] = perCheck / (static_cast<double>(exchanges) * roundTrip);
}
BENCHMARK(DeviceCheck)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
