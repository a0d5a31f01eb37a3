/*
 * Tests SdoTransfer as a state machine with no I/O of its own: Start gives the first request,
 * OnFrame takes each received frame and OnTime the passing of time, and each returns an SdoStep
 * with an optional frame to send, whether the transfer is done and when it next needs waking.
 * Drive runs a transfer through scripted events on a virtual clock starting at kBegan, collecting
 * every frame sent, and can slip noise frames in before each event. Successful expedited and
 * segmented uploads and expedited downloads are checked for frames sent and data returned;
 * failures for the abort sent back, the failure kind, code and message.
 */
#include "device/SdoTransfer.h"

#include "device/SdoAbortCodes.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>

namespace tessarel::can {

// Frames in a failed expectation as a bus monitor shows them.
void PrintTo(const CanFrame& frame, std::ostream* out) {
    *out << std::hex << frame.id << (frame.extended ? "x" : "") << (frame.remote ? " rtr" : "")
         << " [" << int(frame.length) << "]";
    // Only the first length bytes are printed, not whatever the data array holds past the frame's
    // length.
    for (std::size_t i = 0; i < frame.length; ++i) {
        *out << ' ' << int(frame.data[i]);
    }
    *out << std::dec;
}

} // namespace tessarel::can

namespace tessarel::device {
namespace {

using namespace std::chrono_literals;
using Clock = SdoTransfer::Clock;
using Bytes = std::vector<std::uint8_t>;
using Frames = std::vector<can::CanFrame>;

constexpr std::uint8_t kNode = 5;
// The failure messages below name 200 ms because of this value.
constexpr auto kTimeout = 200ms;
// The virtual clock's start; no test waits on real time.
constexpr Clock::time_point kBegan{};

// Frame builds a standard data frame with as many bytes as given; ToNode and FromNode use node 5's
// SDO request and answer identifiers, 0x600 and 0x580 plus the node ID.
can::CanFrame Frame(std::uint32_t id, std::initializer_list<std::uint8_t> bytes) {
    can::CanFrame frame;
    frame.id = id;
    frame.length = static_cast<std::uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), frame.data.begin());
    return frame;
}
can::CanFrame ToNode(std::initializer_list<std::uint8_t> bytes) {
    return Frame(0x605, bytes);
}
can::CanFrame FromNode(std::initializer_list<std::uint8_t> bytes) {
    return Frame(0x585, bytes);
}

// The upload initiation for 0x1018 sub 4 (command 0x40, index low byte first, then the sub-index),
// and the two segment requests, which differ only in the toggle bit: 0x60 with toggle 0, 0x70 with
// toggle 1.
const can::CanFrame kUploadSerial = ToNode({0x40, 0x18, 0x10, 4, 0, 0, 0, 0});
const can::CanFrame kFirstSegment = ToNode({0x60, 0, 0, 0, 0, 0, 0, 0});
const can::CanFrame kSecondSegment = ToNode({0x70, 0, 0, 0, 0, 0, 0, 0});

// UploadSerial gives no data type size, which the case of an object of no known size relies on;
// DownloadSignature writes 0xEB5B to 0x13FF sub 1, low byte first.
SdoTransfer UploadSerial() {
    return SdoTransfer::Upload(kNode, 0x1018, 4, kTimeout);
}
SdoTransfer DownloadSignature() {
    return SdoTransfer::Download(kNode, 0x13FF, 1, Bytes{0x5B, 0xEB}, kTimeout);
}

// A frame from the bus, or the time alone, this long after the transfer began.
struct Event {
    std::chrono::milliseconds at;
    std::optional<can::CanFrame> frame;
};

struct Outcome {
    Frames sent;
    SdoStep last;
};

// Runs the transfer through the events, each of which must find it under way. Before each
// event the noise frames come from the bus as well; each must leave the transfer as it was.
Outcome Drive(SdoTransfer& transfer, const std::vector<Event>& events, const Frames& noise = {}) {
    // Start's step counts as the first result, so its request is the first frame in sent.
    Outcome outcome{{}, transfer.Start(kBegan)};
    const auto keep = [&](const SdoStep& step) {
        if (step.send) {
            outcome.sent.push_back(*step.send);
        }
        outcome.last = step;
    };
    keep(outcome.last);
    for (const Event& event : events) {
        EXPECT_FALSE(outcome.last.done) << "over before the event at " << event.at.count() << " ms";
        // A noise frame must leave the transfer untouched: nothing sent, not done, and the same
        // wake time as before.
        for (const can::CanFrame& other : noise) {
            const SdoStep passed = transfer.OnFrame(kBegan + event.at, other);
            EXPECT_FALSE(passed.send) << "sent after frame " << std::hex << other.id;
            EXPECT_FALSE(passed.done) << "ended by frame " << std::hex << other.id;
            EXPECT_EQ(passed.wakeAt, outcome.last.wakeAt);
        }
        // An event with a frame goes to OnFrame, one without to OnTime, both at the event's offset
        // from kBegan.
        keep(event.frame ? transfer.OnFrame(kBegan + event.at, *event.frame)
                         : transfer.OnTime(kBegan + event.at));
    }
    return outcome;
}

// One successful case. In an expedited answer bits 3 and 2 give the unused bytes of four and bit 0
// whether that count holds: 0x43 carries 4 bytes, 0x4B 2 and 0x4F 1, while 0x42 gives no size, so
// the data type size passed as Upload's last argument decides; when a size is given it wins over
// that argument.
struct Success {
    const char* what;
    SdoTransfer transfer;
    std::vector<Event> events;
    Frames sent;
    Bytes data;
};

// Segment answers hold the toggle in bit 4, the unused of 7 bytes in bits 3 to 1 and the
// last-segment flag in bit 0: for 20 bytes 0x00 and 0x10 carry 7 each and 0x03 (one unused, last)
// the final 6; for 8 bytes 0x1D (six unused, last) carries the one left. After 0x40 no size is
// announced, so data runs to the last segment, 0x15 adding 5 to 7. Downloads send 0x2F, 0x2B or
// 0x23 for 1, 2 or 4 bytes and are confirmed by 0x60.
std::vector<Success> Successes() {
    return {
        {"expedited, 4 bytes",
         UploadSerial(),
         {{10ms, FromNode({0x43, 0x18, 0x10, 4, 0x78, 0x56, 0x34, 0x12})}},
         {kUploadSerial},
         {0x78, 0x56, 0x34, 0x12}},
        {"expedited, 1 byte",
         UploadSerial(),
         {{10ms, FromNode({0x4F, 0x18, 0x10, 4, 0xA5, 0xEE, 0xEE, 0xEE})}},
         {kUploadSerial},
         {0xA5}},
        {"expedited, 2 bytes",
         UploadSerial(),
         {{10ms, FromNode({0x4B, 0x18, 0x10, 4, 0x0D, 0x25, 0xEE, 0xEE})}},
         {kUploadSerial},
         {0x0D, 0x25}},
        {"expedited, no size given: the data type's",
         SdoTransfer::Upload(kNode, 0x1018, 4, kTimeout, 4),
         {{10ms, FromNode({0x42, 0x18, 0x10, 4, 1, 2, 3, 4})}},
         {kUploadSerial},
         {1, 2, 3, 4}},
        {"expedited, no size given: the data type's one byte, the filling left",
         SdoTransfer::Upload(kNode, 0x1018, 4, kTimeout, 1),
         {{10ms, FromNode({0x42, 0x18, 0x10, 4, 0xFE, 0xEE, 0xEE, 0xEE})}},
         {kUploadSerial},
         {0xFE}},
        {"expedited with its size, whatever the data type's",
         SdoTransfer::Upload(kNode, 0x1018, 4, kTimeout, 1),
         {{10ms, FromNode({0x43, 0x18, 0x10, 4, 1, 2, 3, 4})}},
         {kUploadSerial},
         {1, 2, 3, 4}},
        {"segmented, 7 bytes in one segment",
         UploadSerial(),
         {{10ms, FromNode({0x41, 0x18, 0x10, 4, 7, 0, 0, 0})},
          {20ms, FromNode({0x01, 1, 2, 3, 4, 5, 6, 7})}},
         {kUploadSerial, kFirstSegment},
         {1, 2, 3, 4, 5, 6, 7}},
        {"segmented, 8 bytes: one byte in the toggled second segment",
         UploadSerial(),
         {{10ms, FromNode({0x41, 0x18, 0x10, 4, 8, 0, 0, 0})},
          {20ms, FromNode({0x00, 1, 2, 3, 4, 5, 6, 7})},
          {30ms, FromNode({0x1D, 8, 0, 0, 0, 0, 0, 0})}},
         {kUploadSerial, kFirstSegment, kSecondSegment},
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"segmented, 20 bytes: the toggle back to 0 in the third",
         UploadSerial(),
         {{10ms, FromNode({0x41, 0x18, 0x10, 4, 20, 0, 0, 0})},
          {20ms, FromNode({0x00, 1, 2, 3, 4, 5, 6, 7})},
          {30ms, FromNode({0x10, 8, 9, 10, 11, 12, 13, 14})},
          {40ms, FromNode({0x03, 15, 16, 17, 18, 19, 20, 0})}},
         {kUploadSerial, kFirstSegment, kSecondSegment, kFirstSegment},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"segmented, no size given: up to the last segment",
         UploadSerial(),
         {{10ms, FromNode({0x40, 0x18, 0x10, 4, 0, 0, 0, 0})},
          {20ms, FromNode({0x00, 1, 2, 3, 4, 5, 6, 7})},
          {30ms, FromNode({0x15, 8, 9, 10, 11, 12, 0, 0})}},
         {kUploadSerial, kFirstSegment, kSecondSegment},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"expedited download of 1 byte",
         SdoTransfer::Download(kNode, 0x13FE, 0, Bytes{0xA5}, kTimeout),
         {{10ms, FromNode({0x60, 0xFE, 0x13, 0, 0, 0, 0, 0})}},
         {ToNode({0x2F, 0xFE, 0x13, 0, 0xA5, 0, 0, 0})},
         {}},
        {"expedited download of 2 bytes",
         DownloadSignature(),
         {{10ms, FromNode({0x60, 0xFF, 0x13, 1, 0, 0, 0, 0})}},
         {ToNode({0x2B, 0xFF, 0x13, 1, 0x5B, 0xEB, 0, 0})},
         {}},
        {"expedited download of 4 bytes",
         SdoTransfer::Download(kNode, 0x1010, 1, Bytes{'s', 'a', 'v', 'e'}, kTimeout),
         {{10ms, FromNode({0x60, 0x10, 0x10, 1, 0, 0, 0, 0})}},
         {ToNode({0x23, 0x10, 0x10, 1, 's', 'a', 'v', 'e'})},
         {}},
    };
}

// Successes is called afresh so each run gets unstarted transfers.
void ExpectEachToSucceed(const Frames& noise) {
    for (Success& c : Successes()) {
        const Outcome outcome = Drive(c.transfer, c.events, noise);
        EXPECT_EQ(outcome.sent, c.sent) << c.what;
        EXPECT_TRUE(outcome.last.done) << c.what;
        // The message is streamed only when the check fails, which is exactly when a failure
        // exists to dereference.
        EXPECT_FALSE(c.transfer.Failure()) << c.what << ": " << c.transfer.Failure()->what();
        EXPECT_EQ(c.transfer.Data(), c.data) << c.what;
    }
}

TEST(SdoTransfer, AsksAndTakesTheServersAnswers) {
    ExpectEachToSucceed({});
}

// Other nodes' answers, the node's own requests as the bus echoes them, other
// services, and frames only an 11-bit data frame reader must tell apart.
TEST(SdoTransfer, FramesThatAreNotTheAnswerArePassedOver) {
    // extended and remote reuse node 5's answer identifier but are a 29-bit frame and a remote
    // request, neither of which may be taken as the answer.
    can::CanFrame extended = FromNode({0x4F, 0x18, 0x10, 4, 0, 0, 0, 0});
    extended.extended = true;
    can::CanFrame remote = FromNode({});
    remote.remote = true;
    // Besides other nodes' answers the list holds node 5's own upload request as the bus echoes it
    // and frames on unrelated identifiers; none may move any case.
    const Frames noise = {
        Frame(0x586, {0x43, 0x18, 0x10, 4, 0xDE, 0xAD, 0xBE, 0xEF}), // node 6, same object
        Frame(0x584, {0x80, 0x18, 0x10, 4, 0x00, 0x00, 0x02, 0x06}), // node 4 aborts
        ToNode({0x40, 0x18, 0x10, 4, 0, 0, 0, 0}),
        Frame(0x705, {0x05}),
        Frame(0x101, {1, 2, 3, 4}),
        Frame(0x102, {0xFE, 0xFD, 0xFC, 0xFB}),
        extended,
        remote,
    };
    // Every success case must give the same frames and data with all of this noise arriving before
    // each event.
    ExpectEachToSucceed(noise);
}

// A failing case. When the server aborted, nothing more is sent; otherwise the client's abort,
// command 0x80 with index, sub-index and the code in bytes 4 to 7 least significant first, is the
// last frame sent.
struct Breakdown {
    const char* what;
    SdoTransfer transfer;
    std::vector<Event> events;
    Frames sent; // the abort that tells the server, where one is due, last
    SdoFailure::Kind kind;
    std::uint32_t code;
    std::string message;
};

std::string Malformed(const std::string& object, const std::string& detail) {
    return "node 5 gave a malformed SDO answer for " + object + ": " + detail;
}

const std::string kNoAnswer = "node 5 does not answer (no SDO response within 200 ms)";

// The client's abort codes: kAbortToggleBit for an unalternated toggle, kAbortUnknownCommand for
// any other malformed answer and kAbortTimeout for silence; a frame arriving at or past the
// deadline, as in the flood case, times the transfer out just as OnTime would.
TEST(SdoTransfer, EndsABrokenTransferOnBothSides) {
    using Kind = SdoFailure::Kind;
    // Announces a segmented upload of 6 bytes, which fit in one segment.
    const can::CanFrame sixBytesAnnounced = FromNode({0x41, 0x18, 0x10, 4, 6, 0, 0, 0});
    // Worked numbers: the size bytes 0x01, 0x00, 0x01, 0x00 read as 0x00010001, which is 65537;
    // segments of 7 bytes (0x01, last, none unused) and 5 bytes (0x05, last, two unused) fail
    // against the announced 6. The deadline is inclusive, 199 ms still waiting and 200 ms failing,
    // and restarts with each request: the segment request sent at 150 ms times out at 350 ms.
    const Breakdown cases[] = {
        {"the server aborts the upload",
         UploadSerial(),
         {{10ms, FromNode({0x80, 0x18, 0x10, 4, 0x11, 0x00, 0x09, 0x06})}},
         {kUploadSerial},
         Kind::Abort,
         kAbortNoSubIndex,
         "node 5 aborted the transfer of 0x1018 sub 4: 0x06090011 (sub-index does not exist)"},
        {"the server aborts between segments, with a code of its own",
         UploadSerial(),
         {{10ms, FromNode({0x41, 0x18, 0x10, 4, 20, 0, 0, 0})},
          {20ms, FromNode({0x00, 1, 2, 3, 4, 5, 6, 7})},
          {30ms, FromNode({0x80, 0x18, 0x10, 4, 0xDE, 0xC0, 0xAD, 0x0B})}},
         {kUploadSerial, kFirstSegment, kSecondSegment},
         Kind::Abort,
         0x0BADC0DE,
         "node 5 aborted the transfer of 0x1018 sub 4: 0x0BADC0DE"},
        {"the server refuses the download",
         DownloadSignature(),
         {{10ms, FromNode({0x80, 0xFF, 0x13, 1, 0x22, 0x00, 0x00, 0x08})}},
         {ToNode({0x2B, 0xFF, 0x13, 1, 0x5B, 0xEB, 0, 0})},
         Kind::Abort,
         kAbortDeviceState,
         "node 5 aborted the transfer of 0x13FF sub 1: 0x08000022 (data cannot be transferred "
         "or stored because of the present device state)"},
        {"the toggle bit not alternated",
         UploadSerial(),
         {{10ms, FromNode({0x41, 0x18, 0x10, 4, 20, 0, 0, 0})},
          {20ms, FromNode({0x00, 1, 2, 3, 4, 5, 6, 7})},
          {30ms, FromNode({0x00, 8, 9, 10, 11, 12, 13, 14})}},
         {kUploadSerial, kFirstSegment, kSecondSegment,
          ToNode({0x80, 0x18, 0x10, 4, 0x00, 0x00, 0x03, 0x05})},
         Kind::Malformed,
         kAbortToggleBit,
         Malformed("0x1018 sub 4", "toggle bit not alternated")},
        {"expedited, no size given, for an object of no known size",
         UploadSerial(),
         {{10ms, FromNode({0x42, 0x18, 0x10, 4, 1, 2, 3, 4})}},
         {kUploadSerial, ToNode({0x80, 0x18, 0x10, 4, 0x01, 0x00, 0x04, 0x05})},
         Kind::Malformed,
         kAbortUnknownCommand,
         Malformed("0x1018 sub 4", "an expedited answer without its size, for an object of no "
                                   "known size of 1 to 4 bytes")},
        {"no answer to the initiation",
         UploadSerial(),
         {{199ms, {}}, {200ms, {}}},
         {kUploadSerial, ToNode({0x80, 0x18, 0x10, 4, 0x00, 0x00, 0x04, 0x05})},
         Kind::Timeout,
         kAbortTimeout,
         kNoAnswer},
        {"no answer to a segment request: each request has its own time",
         UploadSerial(),
         {{150ms, sixBytesAnnounced}, {349ms, {}}, {350ms, {}}},
         {kUploadSerial, kFirstSegment, ToNode({0x80, 0x18, 0x10, 4, 0x00, 0x00, 0x04, 0x05})},
         Kind::Timeout,
         kAbortTimeout,
         kNoAnswer},
        {"no answer to the download",
         DownloadSignature(),
         {{200ms, {}}},
         {ToNode({0x2B, 0xFF, 0x13, 1, 0x5B, 0xEB, 0, 0}),
          ToNode({0x80, 0xFF, 0x13, 1, 0x00, 0x00, 0x04, 0x05})},
         Kind::Timeout,
         kAbortTimeout,
         kNoAnswer},
        {"only another node answers",
         UploadSerial(),
         {{10ms, Frame(0x586, {0x43, 0x18, 0x10, 4, 1, 2, 3, 4})},
          {20ms, Frame(0x586, {0x80, 0x18, 0x10, 4, 0x00, 0x00, 0x02, 0x06})},
          {250ms, {}}},
         {kUploadSerial, ToNode({0x80, 0x18, 0x10, 4, 0x00, 0x00, 0x04, 0x05})},
         Kind::Timeout,
         kAbortTimeout,
         kNoAnswer},
        {"a flood of other traffic past the time, with no tick between",
         UploadSerial(),
         {{199ms, Frame(0x705, {0x05})}, {200ms, Frame(0x101, {1, 2})}},
         {kUploadSerial, ToNode({0x80, 0x18, 0x10, 4, 0x00, 0x00, 0x04, 0x05})},
         Kind::Timeout,
         kAbortTimeout,
         kNoAnswer},
        {"a short frame",
         UploadSerial(),
         {{10ms, FromNode({0x43, 0x18, 0x10, 4, 1})}},
         {kUploadSerial, ToNode({0x80, 0x18, 0x10, 4, 0x01, 0x00, 0x04, 0x05})},
         Kind::Malformed,
         kAbortUnknownCommand,
         Malformed("0x1018 sub 4", "a frame of 5 bytes instead of 8")},
        {"a command no server sends",
         UploadSerial(),
         {{10ms, FromNode({0xE0, 0x18, 0x10, 4, 0, 0, 0, 0})}},
         {kUploadSerial, ToNode({0x80, 0x18, 0x10, 4, 0x01, 0x00, 0x04, 0x05})},
         Kind::Malformed,
         kAbortUnknownCommand,
         Malformed("0x1018 sub 4", "command 0xE0 to an upload request")},
        {"the answer for another object",
         UploadSerial(),
         {{10ms, FromNode({0x43, 0xFF, 0x13, 0, 1, 2, 3, 4})}},
         {kUploadSerial, ToNode({0x80, 0x18, 0x10, 4, 0x01, 0x00, 0x04, 0x05})},
         Kind::Malformed,
         kAbortUnknownCommand,
         Malformed("0x1018 sub 4", "the answer is for 0x13FF sub 0")},
        {"more than the longest object announced",
         UploadSerial(),
         {{10ms, FromNode({0x41, 0x18, 0x10, 4, 0x01, 0x00, 0x01, 0x00})}},
         {kUploadSerial, ToNode({0x80, 0x18, 0x10, 4, 0x01, 0x00, 0x04, 0x05})},
         Kind::Malformed,
         kAbortUnknownCommand,
         Malformed("0x1018 sub 4", "it announces 65537 bytes")},
        {"an initiation where a segment is due",
         UploadSerial(),
         {{10ms, sixBytesAnnounced}, {20ms, sixBytesAnnounced}},
         {kUploadSerial, kFirstSegment, ToNode({0x80, 0x18, 0x10, 4, 0x01, 0x00, 0x04, 0x05})},
         Kind::Malformed,
         kAbortUnknownCommand,
         Malformed("0x1018 sub 4", "command 0x41 to a segment request")},
        {"segments longer than announced",
         UploadSerial(),
         {{10ms, sixBytesAnnounced}, {20ms, FromNode({0x01, 1, 2, 3, 4, 5, 6, 7})}},
         {kUploadSerial, kFirstSegment, ToNode({0x80, 0x18, 0x10, 4, 0x01, 0x00, 0x04, 0x05})},
         Kind::Malformed,
         kAbortUnknownCommand,
         Malformed("0x1018 sub 4", "more bytes than announced")},
        {"segments shorter than announced",
         UploadSerial(),
         {{10ms, sixBytesAnnounced}, {20ms, FromNode({0x05, 1, 2, 3, 4, 5, 0, 0})}},
         {kUploadSerial, kFirstSegment, ToNode({0x80, 0x18, 0x10, 4, 0x01, 0x00, 0x04, 0x05})},
         Kind::Malformed,
         kAbortUnknownCommand,
         Malformed("0x1018 sub 4", "5 bytes instead of the 6 announced")},
        {"an upload's answer to a download",
         DownloadSignature(),
         {{10ms, FromNode({0x4B, 0xFF, 0x13, 1, 0x5B, 0xEB, 0, 0})}},
         {ToNode({0x2B, 0xFF, 0x13, 1, 0x5B, 0xEB, 0, 0}),
          ToNode({0x80, 0xFF, 0x13, 1, 0x01, 0x00, 0x04, 0x05})},
         Kind::Malformed,
         kAbortUnknownCommand,
         Malformed("0x13FF sub 1", "command 0x4B to a download request")},
        {"a download confirmed for another object",
         DownloadSignature(),
         {{10ms, FromNode({0x60, 0xFF, 0x13, 2, 0, 0, 0, 0})}},
         {ToNode({0x2B, 0xFF, 0x13, 1, 0x5B, 0xEB, 0, 0}),
          ToNode({0x80, 0xFF, 0x13, 1, 0x01, 0x00, 0x04, 0x05})},
         Kind::Malformed,
         kAbortUnknownCommand,
         Malformed("0x13FF sub 1", "the answer is for another object")},
    };
    // c is a copy because cases is const while Drive must advance its transfer.
    for (Breakdown c : cases) {
        const Outcome outcome = Drive(c.transfer, c.events);
        EXPECT_EQ(outcome.sent, c.sent) << c.what;
        EXPECT_TRUE(outcome.last.done) << c.what;
        ASSERT_TRUE(c.transfer.Failure()) << c.what;
        EXPECT_EQ(c.transfer.Failure()->GetKind(), c.kind) << c.what;
        EXPECT_EQ(c.transfer.Failure()->AbortCode(), c.code) << c.what;
        EXPECT_EQ(c.transfer.Failure()->what(), c.message) << c.what;
        // A failed transfer returns no data, even after taking segments.
        EXPECT_TRUE(c.transfer.Data().empty()) << c.what;
    }
}

// A caller that stops waiting ends the transfer on both sides; one that is over stays so.
TEST(SdoTransfer, AnAbandonedTransferEndsOnBothSides) {
    // Abandoned at 100 ms while waiting for the download's confirmation: the step is done and
    // carries the same abort frame as a timeout, yet the kind is CutShort.
    SdoTransfer transfer = DownloadSignature();
    Drive(transfer, {{100ms, {}}});
    const SdoStep abandoned = transfer.Abandon();
    EXPECT_TRUE(abandoned.done);
    EXPECT_EQ(abandoned.send, ToNode({0x80, 0xFF, 0x13, 1, 0x00, 0x00, 0x04, 0x05}));
    ASSERT_TRUE(transfer.Failure());
    EXPECT_EQ(transfer.Failure()->GetKind(), SdoFailure::Kind::CutShort);
    EXPECT_STREQ(transfer.Failure()->what(),
                 "the wait for node 5's answer for 0x13FF sub 1 was cut short");
    EXPECT_FALSE(transfer.Answered());
    // A transfer already answered sends nothing when abandoned and keeps its success.
    SdoTransfer read = UploadSerial();
    Drive(read, {{10ms, FromNode({0x4B, 0x18, 0x10, 4, 0x0D, 0x25, 0, 0})}});
    EXPECT_FALSE(read.Abandon().send);
    EXPECT_FALSE(read.Failure());
    EXPECT_TRUE(read.Answered());
}

// The wake time is the caller's whole timer: a request's time plus the timeout, kept
// through early ticks and other traffic, set again by each request.
TEST(SdoTransfer, SaysWhenItNeedsWaking) {
    // Trace: the request at 0 ms wakes at 200; a tick at 120 and a foreign frame at 130 keep 200;
    // the initiation answer at 150 sends the segment request and moves the wake to 350; a tick at
    // 349 leaves it there.
    SdoTransfer transfer = UploadSerial();
    EXPECT_EQ(transfer.Start(kBegan).wakeAt, kBegan + 200ms);
    EXPECT_EQ(transfer.OnTime(kBegan + 120ms).wakeAt, kBegan + 200ms);
    EXPECT_EQ(transfer.OnFrame(kBegan + 130ms, Frame(0x705, {0x05})).wakeAt, kBegan + 200ms);
    const SdoStep segment =
        transfer.OnFrame(kBegan + 150ms, FromNode({0x41, 0x18, 0x10, 4, 8, 0, 0, 0}));
    EXPECT_EQ(segment.send, kFirstSegment);
    EXPECT_EQ(segment.wakeAt, kBegan + 350ms);
    EXPECT_EQ(transfer.OnTime(kBegan + 349ms).wakeAt, kBegan + 350ms);
    EXPECT_FALSE(transfer.Done());
}

// Once over, late answers and the time change nothing: the result stays, nothing goes out.
TEST(SdoTransfer, AnEndedTransferStaysAsItEnded) {
    // One transfer ended by success, one by timeout; afterwards answers, an abort and a late tick
    // each return done with nothing to send.
    SdoTransfer read = UploadSerial();
    Drive(read, {{10ms, FromNode({0x4B, 0x18, 0x10, 4, 0x0D, 0x25, 0, 0})}});
    SdoTransfer silent = UploadSerial();
    Drive(silent, {{200ms, {}}});
    for (SdoTransfer* transfer : {&read, &silent}) {
        for (const SdoStep& step :
             {transfer->OnFrame(kBegan + 300ms, FromNode({0x43, 0x18, 0x10, 4, 1, 2, 3, 4})),
              transfer->OnFrame(kBegan + 300ms, FromNode({0x80, 0x18, 0x10, 4, 0, 0, 4, 5})),
              transfer->OnTime(kBegan + 10s)}) {
            EXPECT_FALSE(step.send);
            EXPECT_TRUE(step.done);
        }
    }
    EXPECT_EQ(read.Data(), (Bytes{0x0D, 0x25}));
    EXPECT_FALSE(read.Failure());
    ASSERT_TRUE(silent.Failure());
    EXPECT_EQ(silent.Failure()->GetKind(), SdoFailure::Kind::Timeout);
}

TEST(SdoTransfer, ADownloadCarriesOneToFourBytes) {
    // Only expedited downloads are built, so the data must hold 1 to 4 bytes; 0 or 5 bytes throws
    // at construction.
    for (const Bytes& data : {Bytes{}, Bytes{1, 2, 3, 4, 5}}) {
        EXPECT_THROW(SdoTransfer::Download(kNode, 0x13FF, 1, data, kTimeout),
                     std::invalid_argument);
    }
}

} // namespace
} // namespace tessarel::device
