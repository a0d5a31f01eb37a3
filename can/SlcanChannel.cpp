#include "can/SlcanChannel.h"

#include "can/SlcanText.h"

#include <array>

namespace tessarel::can {

SlcanChannel::SlcanChannel(std::unique_ptr<SerialLine> line, std::string port,
                           const Bitrate& bitrate, std::chrono::milliseconds answerTimeout)
    : line_(std::move(line)), port_(std::move(port)), answerTimeout_(answerTimeout) {
    // An adapter that an earlier program left open takes no new rate; closing a closed
    // one is refused by some and harmless to all.
    Command("C", "close");
    const std::string setRate{'S', bitrate.slcanCode};
    if (!Command(setRate, "set the bit rate")) {
        throw ChannelError("the adapter on " + port_ + " refused the bit rate " +
                           std::string(bitrate.text));
    }
    if (!Command("O", "open the channel")) {
        throw ChannelError("the adapter on " + port_ + " refused to open the channel");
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
            throw ChannelError("the adapter on " + port_ +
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
        if (now >= deadline) {
            return std::nullopt;
        }
        std::array<char, 256> buffer{};
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        const std::size_t got = line_->Read(buffer.data(), buffer.size(), left);
        pending_.append(buffer.data(), got);
    }
}

std::unique_ptr<CanChannel> OpenSlcanChannel(const std::string& port, const Bitrate& bitrate,
                                             std::chrono::milliseconds answerTimeout) {
    return std::make_unique<SlcanChannel>(OpenSerialLine(port), port, bitrate, answerTimeout);
}

} // namespace tessarel::can
