#pragma once

#include "tests/support/device/SimulatedEncoder.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessarel::testing {

// A serial-line CAN adapter on the master side of a pseudo-terminal, with the encoder
// on its bus: the program under test opens SlavePath() as it opens /dev/ttyACM0.
class SimulatedSlcanAdapter {
public:
    struct Faults {
        bool mute = false;                      // answers no command at all
        bool refuseBitrate = false;             // BEL to S
        bool refuseOpen = false;                // BEL to O
        bool refuseFrames = false;              // BEL to every frame sent
        bool acknowledgeFrames = true;          // z after each frame sent, as many adapters do
        std::chrono::milliseconds openDelay{0}; // before the answer to O
    };

    explicit SimulatedSlcanAdapter(SimulatedEncoder& encoder);
    SimulatedSlcanAdapter(SimulatedEncoder& encoder, Faults faults);
    ~SimulatedSlcanAdapter();
    SimulatedSlcanAdapter(const SimulatedSlcanAdapter&) = delete;
    SimulatedSlcanAdapter& operator=(const SimulatedSlcanAdapter&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    // Hears "open" as the adapter starts to wait before answering O.
    void OnDelay(std::function<void(const std::string&)> heard);
    // Returns once the adapter has had nothing to do for quiet: every line the host sent
    // so far is handled, a delayed answer included.
    void Settle(std::chrono::milliseconds quiet);
    // The commands (lines without their carriage return) in the order they came.
    std::vector<std::string> Commands() const;

private:
    void Serve();
    void Handle(const std::string& line);
    void Reply(const std::string& bytes);
    // Closes the adapter's end of the line, as an adapter pulled out of its socket does.
    void HangUp();

    SimulatedEncoder& encoder_;
    Faults faults_;
    int master_ = -1;
    int slave_ = -1; // kept open so the terminal outlives each client
    std::string slavePath_;
    bool open_ = false;
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
    std::function<void(const std::string&)> delayHeard_;
    std::atomic<bool> stopping_{false};
    // When the adapter last finished handling what came, on the steady clock.
    std::atomic<std::chrono::steady_clock::rep> lastActive_{0};
    std::atomic<bool> busy_{false}; // handling what came
    std::thread thread_;
};

} // namespace tessarel::testing
