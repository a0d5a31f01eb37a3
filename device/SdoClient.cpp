#include "device/SdoClient.h"

#include "device/SdoAbortCodes.h"
#include "encoding/AsciiText.h"

namespace tessarel::device {
namespace {

constexpr std::uint32_t kRequestBase = 0x600;
constexpr std::uint32_t kAnswerBase = 0x580;

// Command specifiers in the top three bits of the first byte.
constexpr std::uint8_t kDownloadInitiate = 0x20; // client, expedited with e and s set
constexpr std::uint8_t kUploadInitiate = 0x40;
constexpr std::uint8_t kUploadSegment = 0x60;
constexpr std::uint8_t kAbort = 0x80;
constexpr std::uint8_t kServerUploadSegment = 0x00;
constexpr std::uint8_t kServerUploadInitiate = 0x40;
constexpr std::uint8_t kServerDownloadInitiate = 0x60;
constexpr std::uint8_t kSpecifierMask = 0xE0;
constexpr std::uint8_t kToggle = 0x10;

// More than any object the encoder's check reads; a server that goes on is broken.
constexpr std::size_t kLongestUpload = 65536;

std::uint32_t Little32(const can::CanFrame& frame, std::size_t at) {
    return static_cast<std::uint32_t>(frame.data[at]) |
           static_cast<std::uint32_t>(frame.data[at + 1]) << 8 |
           static_cast<std::uint32_t>(frame.data[at + 2]) << 16 |
           static_cast<std::uint32_t>(frame.data[at + 3]) << 24;
}

bool SameObject(const can::CanFrame& frame, std::uint16_t index, std::uint8_t subIndex) {
    return frame.data[1] == (index & 0xFF) && frame.data[2] == (index >> 8) &&
           frame.data[3] == subIndex;
}

} // namespace

std::string ObjectText(std::uint16_t index, std::uint8_t subIndex) {
    return HexText(index, 4) + " sub " + std::to_string(subIndex);
}

SdoClient::SdoClient(can::CanChannel& channel, std::uint8_t nodeId,
                     std::chrono::milliseconds timeout)
    : channel_(channel), nodeId_(nodeId), timeout_(timeout) {}

can::CanFrame SdoClient::Request(std::uint8_t command, std::uint16_t index,
                                 std::uint8_t subIndex) const {
    can::CanFrame frame;
    frame.id = kRequestBase + nodeId_;
    frame.length = 8;
    frame.data[0] = command;
    frame.data[1] = static_cast<std::uint8_t>(index & 0xFF);
    frame.data[2] = static_cast<std::uint8_t>(index >> 8);
    frame.data[3] = subIndex;
    return frame;
}

can::CanFrame SdoClient::Exchange(const can::CanFrame& request, std::uint16_t index,
                                  std::uint8_t subIndex) {
    channel_.Send(request);
    ++exchanges_;
    const auto deadline = std::chrono::steady_clock::now() + timeout_;
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const auto answer =
            left.count() > 0 ? channel_.Receive(left) : std::optional<can::CanFrame>();
        if (!answer) {
            if (std::chrono::steady_clock::now() < deadline) {
                continue; // a wait cut short by a signal
            }
            Fail(SdoFailure::Kind::Timeout, kAbortTimeout, index, subIndex,
                 "node " + std::to_string(nodeId_) + " does not answer (no SDO response within " +
                     std::to_string(timeout_.count()) + " ms): is the node ID and bitrate right?");
        }
        if (answer->id != kAnswerBase + nodeId_ || answer->extended || answer->remote) {
            continue;
        }
        if (answer->length != 8) {
            Malformed(index, subIndex,
                      "a frame of " + std::to_string(answer->length) + " bytes instead of 8");
        }
        if ((answer->data[0] & kSpecifierMask) == kAbort) {
            const std::uint32_t code = Little32(*answer, 4);
            const std::string_view meaning = AbortMeaning(code);
            throw SdoFailure(SdoFailure::Kind::Abort, code,
                             "node " + std::to_string(nodeId_) + " aborted the transfer of " +
                                 ObjectText(index, subIndex) + ": " + HexText(code, 8) +
                                 (meaning.empty() ? "" : " (" + std::string(meaning) + ")"));
        }
        return *answer;
    }
}

void SdoClient::Fail(SdoFailure::Kind kind, std::uint32_t code, std::uint16_t index,
                     std::uint8_t subIndex, const std::string& message) {
    can::CanFrame abort = Request(kAbort, index, subIndex);
    abort.data[4] = static_cast<std::uint8_t>(code);
    abort.data[5] = static_cast<std::uint8_t>(code >> 8);
    abort.data[6] = static_cast<std::uint8_t>(code >> 16);
    abort.data[7] = static_cast<std::uint8_t>(code >> 24);
    try {
        channel_.Send(abort);
    } catch (const can::ChannelError&) {
        // The failure to report is the transfer's, not the abort's.
    }
    throw SdoFailure(kind, code, message);
}

void SdoClient::Malformed(std::uint16_t index, std::uint8_t subIndex, const std::string& detail) {
    Fail(SdoFailure::Kind::Malformed, kAbortUnknownCommand, index, subIndex,
         "node " + std::to_string(nodeId_) + " gave a malformed SDO answer for " +
             ObjectText(index, subIndex) + ": " + detail);
}

std::vector<std::uint8_t> SdoClient::Upload(std::uint16_t index, std::uint8_t subIndex) {
    const can::CanFrame initiate =
        Exchange(Request(kUploadInitiate, index, subIndex), index, subIndex);
    if ((initiate.data[0] & kSpecifierMask) != kServerUploadInitiate) {
        Malformed(index, subIndex,
                  "command " + HexText(initiate.data[0], 2) + " to an upload request");
    }
    if (!SameObject(initiate, index, subIndex)) {
        Malformed(index, subIndex,
                  "the answer is for " + ObjectText(static_cast<std::uint16_t>(
                                                        initiate.data[1] | initiate.data[2] << 8),
                                                    initiate.data[3]));
    }
    const bool expedited = (initiate.data[0] & 0x02) != 0;
    const bool sizeGiven = (initiate.data[0] & 0x01) != 0;
    if (expedited) {
        const std::size_t size = sizeGiven ? 4 - ((initiate.data[0] >> 2) & 0x03) : 4;
        return {initiate.data.begin() + 4, initiate.data.begin() + 4 + static_cast<long>(size)};
    }
    const std::uint32_t announced = Little32(initiate, 4);
    if (sizeGiven && announced > kLongestUpload) {
        Malformed(index, subIndex, "it announces " + std::to_string(announced) + " bytes");
    }
    std::vector<std::uint8_t> data;
    std::uint8_t toggle = 0;
    while (true) {
        const can::CanFrame segment = Exchange(
            Request(static_cast<std::uint8_t>(kUploadSegment | toggle), 0, 0), index, subIndex);
        if ((segment.data[0] & kSpecifierMask) != kServerUploadSegment) {
            Malformed(index, subIndex,
                      "command " + HexText(segment.data[0], 2) + " to a segment request");
        }
        if ((segment.data[0] & kToggle) != toggle) {
            Fail(SdoFailure::Kind::Malformed, kAbortToggleBit, index, subIndex,
                 "node " + std::to_string(nodeId_) + " gave a malformed SDO answer for " +
                     ObjectText(index, subIndex) + ": toggle bit not alternated");
        }
        const std::size_t unused = (segment.data[0] >> 1) & 0x07;
        data.insert(data.end(), segment.data.begin() + 1,
                    segment.data.begin() + 8 - static_cast<long>(unused));
        if (data.size() > kLongestUpload || (sizeGiven && data.size() > announced)) {
            Malformed(index, subIndex, "more bytes than announced");
        }
        if ((segment.data[0] & 0x01) != 0) {
            break;
        }
        toggle ^= kToggle;
    }
    if (sizeGiven && data.size() != announced) {
        Malformed(index, subIndex,
                  std::to_string(data.size()) + " bytes instead of the " +
                      std::to_string(announced) + " announced");
    }
    return data;
}

void SdoClient::Download(std::uint16_t index, std::uint8_t subIndex,
                         std::span<const std::uint8_t> data) {
    if (data.empty() || data.size() > 4) {
        throw std::invalid_argument("an expedited download carries 1 to 4 bytes");
    }
    const auto unused = static_cast<std::uint8_t>(4 - data.size());
    can::CanFrame request =
        Request(static_cast<std::uint8_t>(kDownloadInitiate | unused << 2 | 0x03), index, subIndex);
    for (std::size_t i = 0; i < data.size(); ++i) {
        request.data[4 + i] = data[i];
    }
    const can::CanFrame answer = Exchange(request, index, subIndex);
    if ((answer.data[0] & kSpecifierMask) != kServerDownloadInitiate) {
        Malformed(index, subIndex,
                  "command " + HexText(answer.data[0], 2) + " to a download request");
    }
    if (!SameObject(answer, index, subIndex)) {
        Malformed(index, subIndex, "the answer is for another object");
    }
}

} // namespace tessarel::device
