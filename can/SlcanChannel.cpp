#include "can/SlcanChannel.h"

#include "can/SlcanText.h"

#include <algorithm>
#include <array>

namespace tessarel::can {

namespace {

// How long a wait goes on before it looks whether it is to be cut short: Windows' reads
// of a serial port are not ended by a signal.
constexpr std::chrono::milliseconds kWaitSlice{100};

} // namespace

SlcanChannel::SlcanChannel(std::unique_ptr<SerialLine> line, std::string port,
                           const Bitrate& bitrate, std::chrono::milliseconds answerTimeout,
                           std::function<bool()> cutWait)
    : line_(std::move(line)), port_(std::move(port)), answerTimeout_(answerTimeout),
      cutWait_(std::move(cutWait)) {
    try {
        // An adapter that an earlier program left open takes no new rate; closing a
        // closed one is refused by some and harmless to all.
        Command("C", "close");
        const std::string setRate{'S', bitrate.slcanCode};
        if (!Command(setRate, "set the bit rate")) {
            throw ChannelError("the adapter on " + port_ + " refused the bit rate " +
                               std::string(bitrate.text));
        }
        if (!Command("O", "open the channel")) {
            throw ChannelError("the adapter on " + port_ + " refused to open the channel");
        }
    } catch (const WaitCutShort&) {
        // It may have opened the channel after all; it is to be left closed.
        try {
            line_->Write(std::string("C") + kSlcanEnd);
        } catch (const ChannelError&) {
            // The line is gone; the adapter closes its channel when it loses its host.
        }
        throw;
    }
    open_ = true;
}

SlcanChannel::~SlcanChannel() {
    if (!open_) {
        return;
    }
    try {
        Command("C", "close");
    } catch (const ChannelError&) {
        // The line is gone; the adapter closes its channel when it loses its host.
    }
}

bool SlcanChannel::Command(std::string_view command, std::string_view what) {
    line_->Write(std::string(command) + kSlcanEnd);
    const auto deadline = std::chrono::steady_clock::now() + answerTimeout_;
    while (true) {
        const auto answer = NextLine(deadline);
        if (!answer && CutNow()) {
            throw WaitCutShort("the wait for the adapter on " + port_ + " to " + std::string(what) +
                               " was cut short");
        }
        if (!answer) {
            throw ChannelError("the adapter on " + port_ + " does not answer (no reply to " +
                               std::string(what) + " within " +
                               std::to_string(answerTimeout_.count()) +
                               " ms): is it a serial-line CAN adapter?");
        }
        if (answer->kind == LineKind::Done) {
            return true;
        }
        if (answer->kind == LineKind::Refused) {
            return false;
        }
    }
}

void SlcanChannel::Send(const CanFrame& frame) {
    line_->Write(EncodeSlcanFrame(frame));
}

std::optional<CanFrame> SlcanChannel::Receive(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (const auto line = NextLine(deadline)) {
        if (line->kind == LineKind::Frame) {
            return line->frame;
        }
        if (line->kind == LineKind::Refused) {
            throw FrameRefused("the adapter on " + port_ +
                               " refused to send a frame (it answered with an error): is "
                               "the bus connected?");
        }
    }
    return std::nullopt;
}

std::optional<SlcanChannel::Line>
SlcanChannel::NextLine(std::chrono::steady_clock::time_point deadline) {
    while (true) {
        const std::size_t end = pending_.find_first_of(std::string{kSlcanEnd, kSlcanError});
        if (end != std::string::npos) {
            const bool refused = pending_[end] == kSlcanError;
            std::string text = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            // Some adapters end their lines with CR LF.
            while (!text.empty() && text.front() == '\n') {
                text.erase(0, 1);
            }
            if (refused) {
                return Line{LineKind::Refused, std::nullopt};
            }
            if (text.empty()) {
                return Line{LineKind::Done, std::nullopt};
            }
            if (auto frame = DecodeSlcanFrame(text)) {
                return Line{LineKind::Frame, frame};
            }
            // The acknowledgements of sent frames (z, Z) and status answers.
            return Line{LineKind::Other, std::nullopt};
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline || CutNow()) {
            return std::nullopt;
        }
        std::array<char, 256> buffer{};
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (cutWait_) {
            left = std::min(left, kWaitSlice);
        }
        const std::size_t got = line_->Read(buffer.data(), buffer.size(), left);
        pending_.append(buffer.data(), got);
    }
}

std::unique_ptr<CanChannel> OpenSlcanChannel(const std::string& port, const Bitrate& bitrate,
                                             std::chrono::milliseconds answerTimeout,
                                             std::uint32_t lineSpeed,
                                             std::function<bool()> cutWait) {
    return std::make_unique<SlcanChannel>(OpenSerialLine(port, lineSpeed), port, bitrate,
                                          answerTimeout, std::move(cutWait));
}

} // namespace tessarel::can
