/*
 * Runs one SDO upload or expedited download as a state machine driven by the caller's events. The
 * Upload and Download factories build the initiate request. Start hands that request out and sets
 * the deadline. OnFrame drops frames on other identifiers and passes answers to OnAnswer, which
 * handles a server abort in any phase and otherwise goes to the initiate or segment handler. Every
 * failure, whether a timeout, an abandon or a malformed answer, goes through Fail, which records
 * an SdoFailure, clears the data and returns the abort frame to send. The phase moves from
 * Initiate to Segment (segmented uploads only) to Done, and after Done every event returns a step
 * with no frame.
 */
#include "device/SdoTransfer.h"

#include "device/SdoAbortCodes.h"
#include "encoding/AsciiText.h"

#include <stdexcept>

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
// The mask keeps the command specifier in the top three bits. The toggle bit alternates from one
// segment to the next.
constexpr std::uint8_t kSpecifierMask = 0xE0;
constexpr std::uint8_t kToggle = 0x10;

// More than any object the encoder's check reads; a server that goes on is broken.
constexpr std::size_t kLongestUpload = 65536;

// Reads four bytes as a little-endian value: bytes 01 02 03 04 at 4..7 give 0x04030201.
std::uint32_t Little32(const can::CanFrame& frame, std::size_t at) {
    return static_cast<std::uint32_t>(frame.data[at]) |
           static_cast<std::uint32_t>(frame.data[at + 1]) << 8 |
           static_cast<std::uint32_t>(frame.data[at + 2]) << 16 |
           static_cast<std::uint32_t>(frame.data[at + 3]) << 24;
}

// Bytes 1 to 3 carry the index low byte, the index high byte and the sub-index, in the order
// Request writes them.
bool SameObject(const can::CanFrame& frame, std::uint16_t index, std::uint8_t subIndex) {
    return frame.data[1] == (index & 0xFF) && frame.data[2] == (index >> 8) &&
           frame.data[3] == subIndex;
}

} // namespace

std::string ObjectText(std::uint16_t index, std::uint8_t subIndex) {
    return HexText(index, 4) + " sub " + std::to_string(subIndex);
}

SdoTransfer::SdoTransfer(std::uint8_t nodeId, std::uint16_t index, std::uint8_t subIndex,
                         std::chrono::milliseconds timeout, bool upload)
    : nodeId_(nodeId), index_(index), subIndex_(subIndex), timeout_(timeout), upload_(upload) {}

SdoTransfer SdoTransfer::Upload(std::uint8_t nodeId, std::uint16_t index, std::uint8_t subIndex,
                                std::chrono::milliseconds timeout,
                                std::optional<std::size_t> size) {
    SdoTransfer transfer(nodeId, index, subIndex, timeout, true);
    transfer.initiate_ = transfer.Request(kUploadInitiate, index, subIndex);
    transfer.size_ = size;
    return transfer;
}

SdoTransfer SdoTransfer::Download(std::uint8_t nodeId, std::uint16_t index, std::uint8_t subIndex,
                                  std::span<const std::uint8_t> data,
                                  std::chrono::milliseconds timeout) {
    // Rejected before any frame is built: the command byte has two bits for the unused count,
    // which covers 0 to 3 unused bytes, that is, 1 to 4 data bytes.
    if (data.empty() || data.size() > 4) {
        throw std::invalid_argument("an expedited download carries 1 to 4 bytes");
    }
    SdoTransfer transfer(nodeId, index, subIndex, timeout, false);
    const auto unused = static_cast<std::uint8_t>(4 - data.size());
    // With 2 data bytes, unused is 2, so the command is 0x20 | 2<<2 | 0x03 = 0x2B. The 0x03 sets
    // the expedited and size bits.
    transfer.initiate_ = transfer.Request(
        static_cast<std::uint8_t>(kDownloadInitiate | unused << 2 | 0x03), index, subIndex);
    for (std::size_t i = 0; i < data.size(); ++i) {
        transfer.initiate_.data[4 + i] = data[i];
    }
    return transfer;
}

// Bytes 4 to 7 are not set here; callers fill them where needed (download data, abort code). A
// segment request passes index 0 and sub-index 0, so bytes 1 to 3 are zero.
can::CanFrame SdoTransfer::Request(std::uint8_t command, std::uint16_t index,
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

SdoStep SdoTransfer::Start(Clock::time_point now) {
    return Ask(now, initiate_);
}

// Once done, further frames change nothing and send nothing.
SdoStep SdoTransfer::OnFrame(Clock::time_point now, const can::CanFrame& frame) {
    if (Done()) {
        return Waiting();
    }
    // Anything that is not a standard data frame on the answer identifier is only a clock tick, so
    // the deadline is still checked.
    if (frame.id != kAnswerBase + nodeId_ || frame.extended || frame.remote) {
        // A flood of other traffic must not hold the transfer past its time.
        return OnTime(now);
    }
    return OnAnswer(now, frame);
}

// Before the deadline nothing happens. At or past it, the transfer fails and the abort sent
// carries the timeout code.
SdoStep SdoTransfer::OnTime(Clock::time_point now) {
    if (Done() || now < deadline_) {
        return Waiting();
    }
    return Fail(SdoFailure::Kind::Timeout, kAbortTimeout,
                "node " + std::to_string(nodeId_) + " does not answer (no SDO response within " +
                    std::to_string(timeout_.count()) + " ms)");
}

SdoStep SdoTransfer::Abandon() {
    if (Done()) {
        return Waiting();
    }
    // It uses the same abort code as a timeout; only the failure's kind, CutShort, tells them
    // apart.
    return Fail(SdoFailure::Kind::CutShort, kAbortTimeout,
                "the wait for node " + std::to_string(nodeId_) + "'s answer for " +
                    ObjectText(index_, subIndex_) + " was cut short");
}

// Each request restarts the deadline, so the timeout limits each exchange, not the whole transfer.
// A long segmented upload may take many timeouts in all.
SdoStep SdoTransfer::Ask(Clock::time_point now, const can::CanFrame& request) {
    deadline_ = now + timeout_;
    return {request, false, deadline_};
}

SdoStep SdoTransfer::Waiting() const {
    return {std::nullopt, Done(), deadline_};
}

// data_ is kept, so Data() holds the upload once the transfer is done.
SdoStep SdoTransfer::Succeed() {
    phase_ = Phase::Done;
    return Waiting();
}

// The abort names the transfer's object and puts the code in bytes 4 to 7, low byte first.
// Clearing data_ keeps Data() empty after any failure. The step has done set and carries the
// abort, which SdoClient::Send transmits while ignoring a channel error.
SdoStep SdoTransfer::Fail(SdoFailure::Kind kind, std::uint32_t code, const std::string& message) {
    can::CanFrame abort = Request(kAbort, index_, subIndex_);
    abort.data[4] = static_cast<std::uint8_t>(code);
    abort.data[5] = static_cast<std::uint8_t>(code >> 8);
    abort.data[6] = static_cast<std::uint8_t>(code >> 16);
    abort.data[7] = static_cast<std::uint8_t>(code >> 24);
    phase_ = Phase::Done;
    failure_.emplace(kind, code, message);
    data_.clear();
    return {abort, true, deadline_};
}

// Every protocol breach sends the unknown-command abort code, except a toggle mismatch, which
// sends its own code.
SdoStep SdoTransfer::Malformed(const std::string& detail) {
    return Fail(SdoFailure::Kind::Malformed, kAbortUnknownCommand,
                "node " + std::to_string(nodeId_) + " gave a malformed SDO answer for " +
                    ObjectText(index_, subIndex_) + ": " + detail);
}

SdoStep SdoTransfer::OnAnswer(Clock::time_point now, const can::CanFrame& answer) {
    // Set before the length check, so even a malformed frame counts as an answer. SdoClient uses
    // this to decide whether a timeout gets its node ID and bitrate hint.
    answered_ = true;
    if (answer.length != 8) {
        return Malformed("a frame of " + std::to_string(answer.length) + " bytes instead of 8");
    }
    // Checked before the phase, so a server abort ends an initiate or a segment exchange alike. No
    // frame goes back.
    if ((answer.data[0] & kSpecifierMask) == kAbort) {
        // The server has ended the transfer itself; nothing goes back.
        const std::uint32_t code = Little32(answer, 4);
        const std::string_view meaning = AbortMeaning(code);
        phase_ = Phase::Done;
        failure_.emplace(SdoFailure::Kind::Abort, code,
                         "node " + std::to_string(nodeId_) + " aborted the transfer of " +
                             ObjectText(index_, subIndex_) + ": " + HexText(code, 8) +
                             (meaning.empty() ? "" : " (" + std::string(meaning) + ")"));
        data_.clear();
        return Waiting();
    }
    // Only an upload ever enters Segment, so a download answer always reaches OnDownloadInitiate.
    if (phase_ == Phase::Segment) {
        return OnUploadSegment(now, answer);
    }
    return upload_ ? OnUploadInitiate(now, answer) : OnDownloadInitiate(answer);
}

SdoStep SdoTransfer::OnUploadInitiate(Clock::time_point now, const can::CanFrame& answer) {
    if ((answer.data[0] & kSpecifierMask) != kServerUploadInitiate) {
        return Malformed("command " + HexText(answer.data[0], 2) + " to an upload request");
    }
    if (!SameObject(answer, index_, subIndex_)) {
        return Malformed(
            "the answer is for " +
            ObjectText(static_cast<std::uint16_t>(answer.data[1] | answer.data[2] << 8),
                       answer.data[3]));
    }
    // Bit 0x02 marks an expedited answer and bit 0x01 marks a size given in the command byte.
    const bool expedited = (answer.data[0] & 0x02) != 0;
    sizeGiven_ = (answer.data[0] & 0x01) != 0;
    if (expedited) {
        // Without a size the bytes past the value are the server's filling.
        if (!sizeGiven_ && (!size_ || *size_ > 4)) {
            return Malformed("an expedited answer without its size, for an object of no "
                             "known size of 1 to 4 bytes");
        }
        // With the size bit set, bits 2 to 3 count unused bytes. For 0x4F that is (0x4F >> 2) & 3
        // = 3, so 1 byte; for 0x43 it is 0, so 4 bytes. Without the size bit, the caller's size is
        // used.
        const std::size_t size = sizeGiven_ ? 4 - ((answer.data[0] >> 2) & 0x03) : *size_;
        data_.assign(answer.data.begin() + 4, answer.data.begin() + 4 + static_cast<long>(size));
        return Succeed();
    }
    // Read even when no size is given; it is then never compared.
    announced_ = Little32(answer, 4);
    if (sizeGiven_ && announced_ > kLongestUpload) {
        return Malformed("it announces " + std::to_string(announced_) + " bytes");
    }
    // The first segment request has the toggle clear, since toggle_ starts at 0.
    phase_ = Phase::Segment;
    return Ask(now, Request(kUploadSegment, 0, 0));
}

SdoStep SdoTransfer::OnUploadSegment(Clock::time_point now, const can::CanFrame& answer) {
    if ((answer.data[0] & kSpecifierMask) != kServerUploadSegment) {
        return Malformed("command " + HexText(answer.data[0], 2) + " to a segment request");
    }
    // The answer's toggle must equal the one sent in the request.
    if ((answer.data[0] & kToggle) != toggle_) {
        return Fail(SdoFailure::Kind::Malformed, kAbortToggleBit,
                    "node " + std::to_string(nodeId_) + " gave a malformed SDO answer for " +
                        ObjectText(index_, subIndex_) + ": toggle bit not alternated");
    }
    // Bits 1 to 3 count unused bytes out of 7. For 0x0B, unused = (0x0B >> 1) & 7 = 5, so bytes 1
    // and 2 are data, and bit 0 marks the last segment.
    const std::size_t unused = (answer.data[0] >> 1) & 0x07;
    data_.insert(data_.end(), answer.data.begin() + 1,
                 answer.data.begin() + 8 - static_cast<long>(unused));
    // Checked after every segment, so an endless or overlong stream stops as soon as it passes
    // either limit.
    if (data_.size() > kLongestUpload || (sizeGiven_ && data_.size() > announced_)) {
        return Malformed("more bytes than announced");
    }
    // Bit 0 clear means more segments follow. The toggle flips, so requests alternate 0x60 and
    // 0x70.
    if ((answer.data[0] & 0x01) == 0) {
        toggle_ ^= kToggle;
        return Ask(now, Request(static_cast<std::uint8_t>(kUploadSegment | toggle_), 0, 0));
    }
    // The total must match only when a size was announced; otherwise whatever arrived is the
    // object.
    if (sizeGiven_ && data_.size() != announced_) {
        return Malformed(std::to_string(data_.size()) + " bytes instead of the " +
                         std::to_string(announced_) + " announced");
    }
    return Succeed();
}

// Only the command and the object are checked; bytes 4 to 7 of the confirmation are ignored.
SdoStep SdoTransfer::OnDownloadInitiate(const can::CanFrame& answer) {
    if ((answer.data[0] & kSpecifierMask) != kServerDownloadInitiate) {
        return Malformed("command " + HexText(answer.data[0], 2) + " to a download request");
    }
    if (!SameObject(answer, index_, subIndex_)) {
        return Malformed("the answer is for another object");
    }
    return Succeed();
}

} // namespace tessarel::device
