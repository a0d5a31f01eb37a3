/*
 * Writes a list of values to a node over SDO in order, each as the little-endian bytes of its
 * width, and reads a value back where the write asks for it. Every write gets an outcome up front,
 * so outcomes line up with writes by position, including untried ones. The run ends at the first
 * write not confirmed, recorded in failed, or when stop says so before a write. The callback hears
 * of each confirmed write in order.
 */
#include "device/DeviceWrites.h"

#include "can/CanChannel.h"
#include "encoding/AsciiText.h"

#include <algorithm>

namespace tessarel::device {
namespace {

// Lowest byte first: 0x1234 with width 2 gives {0x34, 0x12}.
std::vector<std::uint8_t> Little(std::uint32_t value, std::size_t width) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < width; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    return bytes;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = value << 8 | bytes[i];
    }
    // Two digits per byte keep leading zeros, so {0x05, 0x00} shows as 0005.
    return HexText(value, static_cast<int>(2 * bytes.size()));
}

// The download, and how it ended where it did not end confirmed.
void Download(SdoClient& client, const std::vector<std::uint8_t>& bytes, WriteOutcome& outcome) {
    // The exchange count from before tells a channel error before any exchange from one after the
    // node may have taken the data.
    const std::size_t before = client.Exchanges();
    const auto failed = [&](WriteState state, const char* why) {
        outcome.state = state;
        outcome.why = why;
    };
    try {
        client.Download(outcome.write.index, outcome.write.subIndex, bytes);
        outcome.state = WriteState::Written;
    } catch (const SdoFailure& failure) {
        // A node that aborts takes nothing; any other end leaves it unknown.
        failed(failure.GetKind() == SdoFailure::Kind::Abort ? WriteState::NotWritten
                                                            : WriteState::MayHaveBeenWritten,
               failure.what());
    } catch (const can::FrameRefused& failure) {
        // A refused frame was never sent, so the node took nothing.
        failed(WriteState::NotWritten, failure.what());
    } catch (const can::ChannelError& failure) {
        failed(client.Exchanges() > before ? WriteState::MayHaveBeenWritten
                                           : WriteState::NotWritten,
               failure.what());
    }
}

void ReadBack(SdoClient& client, const std::vector<std::uint8_t>& bytes, WriteOutcome& outcome) {
    try {
        std::vector<std::uint8_t> back =
            client.Upload(outcome.write.index, outcome.write.subIndex, outcome.write.width);
        // The comparison covers the length too, so a shorter answer also differs.
        if (back != bytes) {
            outcome.state = WriteState::ReadBackDiffers;
            outcome.why = "read back " + Hex(back) + " after writing " + Hex(bytes);
            outcome.readBack = std::move(back);
        }
    } catch (const SdoFailure& failure) {
        // The download itself was confirmed; only its check failed.
        outcome.state = WriteState::ReadBackFailed;
        outcome.why = failure.what();
    } catch (const can::ChannelError& failure) {
        outcome.state = WriteState::ReadBackFailed;
        outcome.why = failure.what();
    }
}

} // namespace

std::size_t WritesDone::Count(WriteState state) const {
    return static_cast<std::size_t>(
        std::count_if(outcomes.begin(), outcomes.end(),
                      [&](const WriteOutcome& outcome) { return outcome.state == state; }));
}

WritesDone WriteInOrder(SdoClient& client, const std::vector<DeviceWrite>& writes,
                        const std::function<bool()>& stop,
                        const std::function<void(const WriteOutcome&)>& written) {
    WritesDone done;
    for (const DeviceWrite& write : writes) {
        done.outcomes.push_back({write});
    }
    for (std::size_t i = 0; i < writes.size(); ++i) {
        // Stop is asked only between writes; an interrupted run leaves failed unset.
        if (stop()) {
            done.interrupted = true;
            return done;
        }
        WriteOutcome& outcome = done.outcomes[i];
        const std::vector<std::uint8_t> bytes = Little(outcome.write.value, outcome.write.width);
        Download(client, bytes, outcome);
        if (outcome.state == WriteState::Written && outcome.write.ReadBack()) {
            ReadBack(client, bytes, outcome);
        }
        // Any state but Written ends the run, including a differing or failed read-back.
        if (outcome.state != WriteState::Written) {
            done.failed = i;
            return done;
        }
        written(outcome);
    }
    return done;
}

} // namespace tessarel::device
