#pragma once

#include "device/SdoClient.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tessarel::device {

// What one sub-index of a live device holds: its bytes, or the abort code with which
// the device refused to give them.
struct DeviceValue {
    std::vector<std::uint8_t> bytes;
    std::optional<std::uint32_t> abortCode;
    std::string abortText;               // "0x06090011 (sub-index does not exist)"
    std::optional<std::size_t> declared; // the size of the encoder's data type there

    bool Read() const { return !abortCode; }
    // Whether the device gave as many bytes as the data type has, where it is known.
    bool SizeFits() const { return !declared || bytes.size() == *declared; }
    // The bytes as a little-endian number; nothing for more than eight of them, or for
    // another size than the data type's.
    std::optional<std::uint64_t> Number() const;
};

// A read not begun because the user asked to stop.
class ReadStopped : public std::runtime_error {
public:
    ReadStopped() : std::runtime_error("stopped before the next read") {}
};

// Reads sub-indices of one node, each once: a second request for the same sub-index is
// answered from what the first read. A refusal is a value (an absent object is a
// finding, not a failure); no answer, a broken answer or a broken channel throws, and
// so does a read that stop (asked before each) says not to begin.
class DeviceReader {
public:
    explicit DeviceReader(SdoClient& client, std::function<bool()> stop = {})
        : client_(client), stop_(std::move(stop)) {}

    const DeviceValue& Value(std::uint16_t index, std::uint8_t subIndex);
    // Whether the device has the object at all: false only for its "object does not
    // exist" answer to a read of the sub-index.
    bool HoldsObject(std::uint16_t index, std::uint8_t subIndex);
    // Forgets what was read of the sub-index, so the next Value asks the device again.
    void Forget(std::uint16_t index, std::uint8_t subIndex);

    SdoClient& Client() { return client_; }

private:
    SdoClient& client_;
    std::function<bool()> stop_;
    std::map<std::pair<std::uint16_t, std::uint8_t>, DeviceValue> values_;
};

} // namespace tessarel::device
