/*
 * Wraps another channel, which does the real sending and receiving, and hands the traced callback
 * one text line per frame. Each line holds the seconds since construction, the direction and
 * FrameText's rendering of the frame.
 */
#include "can/TracingChannel.h"

#include "encoding/AsciiText.h"

namespace tessarel::can {

std::string FrameText(const CanFrame& frame) {
    std::string text;
    AppendHexDigits(text, frame.id, frame.extended ? 8 : 3);
    text += " [" + std::to_string(frame.length) + "]";
    if (frame.remote) {
        return text + " remote";
    }
    // The loop is also bounded by the array, so a length beyond it lists only the bytes held.
    for (std::size_t i = 0; i < frame.length && i < frame.data.size(); ++i) {
        text += ' ';
        AppendHexDigits(text, frame.data[i], 2);
    }
    return text;
}

TracingChannel::TracingChannel(std::unique_ptr<CanChannel> channel,
                               std::function<void(std::string_view)> traced)
    : channel_(std::move(channel)), traced_(std::move(traced)),
      start_(std::chrono::steady_clock::now()) {}

void TracingChannel::Trace(std::string_view direction, const CanFrame& frame) {
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start_)
                           .count();
    // At 12 ms the seconds "0" are padded to "   0", and 1000 + 12 gives "1012", cut to "012", so
    // the line starts "   0.012 ".
    std::string seconds = std::to_string(since / 1000);
    std::string line(seconds.size() < 4 ? 4 - seconds.size() : 0, ' ');
    line += seconds + "." + std::to_string(1000 + since % 1000).substr(1) + " ";
    line += direction;
    line += ' ';
    line += FrameText(frame);
    traced_(line);
}

void TracingChannel::Send(const CanFrame& frame) {
    // The frame is traced before it is sent, so a send that throws still shows in the trace.
    Trace("sent", frame);
    channel_->Send(frame);
}

std::optional<CanFrame> TracingChannel::Receive(std::chrono::milliseconds timeout) {
    std::optional<CanFrame> frame = channel_->Receive(timeout);
    if (frame) {
        Trace("got ", *frame);
    }
    return frame;
}

} // namespace tessarel::can
