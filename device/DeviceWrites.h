#pragma once

#include "device/SdoClient.h"
#include "device/WritePlan.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessarel::device {

// How a planned write ended, as far as the client can know.
enum class WriteState {
    Written,            // the node confirmed it, and where asked it read back the same
    ReadBackFailed,     // the node confirmed it, then gave no value back
    ReadBackDiffers,    // the node confirmed it, then gave another value back
    MayHaveBeenWritten, // sent, and no confirmation came: the node may hold it or not
    NotWritten,         // refused, or never sent
};

struct WriteOutcome {
    DeviceWrite write;
    WriteState state = WriteState::NotWritten;
    std::string why = {};                    // what went wrong; empty where nothing did
    std::vector<std::uint8_t> readBack = {}; // ReadBackDiffers: what the node gave back
};

// How a run of writes ended: an outcome for each planned write, in order.
struct WritesDone {
    std::vector<WriteOutcome> outcomes;
    std::optional<std::size_t> failed; // the write that ended the run, where one did
    bool interrupted = false;          // stopped before the next write on request

    std::size_t Count(WriteState state) const;
    // Whether the run wrote everything planned.
    bool Whole() const { return Count(WriteState::Written) == outcomes.size(); }
};

// Writes in order and stops at the first failure: an abort, no answer, a read-back that
// fails or differs. stop is asked before each write; true ends the run there. written
// hears of each write as soon as it is written (and read back where asked).
WritesDone WriteInOrder(SdoClient& client, const std::vector<DeviceWrite>& writes,
                        const std::function<bool()>& stop,
                        const std::function<void(const WriteOutcome&)>& written);

} // namespace tessarel::device
