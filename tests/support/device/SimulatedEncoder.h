#pragma once

#include "can/CanFrame.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tessarel::testing {

// The SDO server of an encoder with an object dictionary, answering requests as a
// device on the bus does, with the faults a test asks for. Thread-safe: an adapter
// thread answers while the test reads and changes the dictionary.
class SimulatedEncoder {
public:
    using Address = std::pair<std::uint16_t, std::uint8_t>;

    enum class Malformed {
        None,
        ShortFrame,     // answers of 5 bytes
        UnknownCommand, // a command specifier no server sends
        OtherObject,    // the answer names another sub-index
        ToggleBit,      // segments with the toggle bit not alternated (with segmented)
        LongerThanSaid, // segments with more bytes than announced (with segmented)
    };

    struct Faults {
        bool silent = false;                       // answers nothing at all
        std::set<Address> silentObjects{};         // answers nothing for these
        std::optional<std::uint32_t> writeAbort{}; // every download aborted so (0x08000022)
        std::map<Address, std::uint32_t> readAborts{};
        bool writesLost = false; // downloads confirmed, the values kept as they were
        bool segmented = false;  // every upload answered in segments
        Malformed malformed = Malformed::None;
        bool noise = false; // another node's answer and a heartbeat before each answer
        std::chrono::milliseconds writeDelay{0};        // before each answer to a download
        std::map<Address, std::uint32_t> writeAborts{}; // downloads of these aborted so
        std::set<Address> lostAnswers{};                // downloads of these taken, unanswered
        // Uploads of these unanswered once the sub-index was written.
        std::set<Address> silentReadBacks{};
        // Before taking and answering a download of these (longer than the client's wait:
        // a late answer), an upload of these, an upload of these once written.
        std::map<Address, std::chrono::milliseconds> downloadDelays{};
        std::map<Address, std::chrono::milliseconds> uploadDelays{};
        std::map<Address, std::chrono::milliseconds> readBackDelays{};
        // Expedited uploads without a size indicator: four bytes, those past the value 0xEE.
        bool unsized = false;
        // At an upload of these once written, the line to the host is lost (HungUp).
        std::set<Address> hangUpAtReadBacks{};
    };

    // A correctly signed encoder with every parameter at its default, at node nodeId.
    explicit SimulatedEncoder(std::uint8_t nodeId = 5);

    std::uint8_t NodeId() const { return nodeId_; }

    void Set(std::uint16_t index, std::uint8_t subIndex, std::uint32_t value, std::size_t width);
    // Takes away every sub-index of the object.
    void Remove(std::uint16_t index);
    std::optional<std::uint32_t> Value(std::uint16_t index, std::uint8_t subIndex) const;
    void SetFaults(Faults faults);

    // The answers to one frame from the bus.
    std::vector<can::CanFrame> Answer(const can::CanFrame& request);

    // Hears "upload 0x1301:5" or "download 0x1301:5" as the server starts to wait before
    // answering such a request, so that a test can act while it waits.
    void OnDelay(std::function<void(const std::string&)> heard);

    // Whether the line to the host is lost: the adapter closes its end.
    bool HungUp() const;

    // Every frame the server has seen, and the sub-indices written, in order.
    std::vector<can::CanFrame> Received() const;
    std::vector<Address> Written() const;

private:
    std::vector<can::CanFrame> AnswerSdo(const can::CanFrame& request);
    // How long to wait before answering the request, by the faults.
    std::chrono::milliseconds DelayOf(const can::CanFrame& request) const;
    can::CanFrame Frame(std::uint8_t command, const Address& address) const;
    can::CanFrame AbortFrame(const Address& address, std::uint32_t code) const;
    can::CanFrame NextSegment();

    mutable std::mutex mutex_;
    std::uint8_t nodeId_;
    std::map<Address, std::vector<std::uint8_t>> objects_;
    Faults faults_;
    std::vector<can::CanFrame> received_;
    std::vector<Address> written_;
    bool hungUp_ = false;
    std::function<void(const std::string&)> delayHeard_;
    // The upload in segments under way.
    std::optional<Address> uploading_;
    std::vector<std::uint8_t> uploadData_;
    std::size_t uploadSent_ = 0;
    std::uint8_t toggle_ = 0;
};

} // namespace tessarel::testing
