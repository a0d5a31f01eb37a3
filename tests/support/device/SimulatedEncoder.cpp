/*
 * Simulates one encoder node answering SDO requests from an in-memory object dictionary keyed by
 * index and sub-index, each value kept as little-endian bytes of a fixed width. The constructor
 * fills it with identity objects and, per page of kPages, the field defaults, SRDO transmission
 * type, fixed mapping and signature. Answer takes each frame sent to the node, applies the Faults'
 * delays, logs and filters it, lets AnswerSdo build the reply and then corrupts or surrounds it.
 * One mutex guards all state; the accessors and Answer take it, and the helpers Answer calls run
 * under it.
 */
#include "tests/support/device/SimulatedEncoder.h"

#include "encoding/AsciiText.h"
#include "signature/FieldRules.h"
#include "signature/SrdoRules.h"

#include <algorithm>
#include <thread>

namespace tessarel::testing {
namespace {

using namespace std::chrono_literals;

// Requests come on 0x600 plus the node id and answers go out on 0x580 plus it: node 5 is asked on
// 0x605 and answers on 0x585.
constexpr std::uint32_t kRequestBase = 0x600;
constexpr std::uint32_t kAnswerBase = 0x580;

// A device type naming profile 406 (the encoder's) with the multi-turn bits set.
constexpr std::uint32_t kEncoderDeviceType = 0x00020196;
// Indexed by page in the constructor, so kPages must have no more than four pages; the values are
// those the record tests expect for each page's defaults.
constexpr std::uint16_t kDefaultSignatures[] = {0x250D, 0x1C7F, 0xC537, 0xFDAA};

// Lowest byte first, exactly width bytes: Little(0x0102, 3) gives 02 01 00.
std::vector<std::uint8_t> Little(std::uint32_t value, std::size_t width) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < width; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
    }
    return bytes;
}

} // namespace

SimulatedEncoder::SimulatedEncoder(std::uint8_t nodeId) : nodeId_(nodeId) {
    Set(0x1000, 0, kEncoderDeviceType, 4);
    Set(0x1018, 0, 4, 1);
    Set(0x1018, 1, 0x000004D2, 4); // vendor ID
    Set(0x1018, 2, 0x00010203, 4); // product code
    Set(0x1018, 3, 0x00020001, 4); // revision
    Set(0x1018, 4, 0x12345678, 4); // serial number
    Set(0x1010, 0, 1, 1);
    Set(0x1010, 1, 0, 4);
    Set(0x13FE, 0, 0xA5, 1);
    // Each page's configuration object gets its fields at their default values and widths, and
    // sub-index 0 the highest sub-index filled.
    for (std::size_t page = 0; page < kPages.size(); ++page) {
        const PageRules& rules = kPages[page];
        std::uint8_t highest = 0;
        for (const FieldRule& field : rules.fields) {
            Set(rules.configurationObject, field.subIndex,
                static_cast<std::uint32_t>(ConvertFieldText(field.defaultText, field.conversion)),
                field.recordWidth);
            highest = std::max(highest, field.subIndex);
        }
        if (IsSrdoPage(static_cast<int>(page))) {
            Set(rules.configurationObject, kSrdoTransmissionTypeSubIndex,
                static_cast<std::uint32_t>(kSrdoTransmissionType), 1);
            highest = std::max(highest, kSrdoTransmissionTypeSubIndex);
        }
        Set(rules.configurationObject, 0, highest, 1);
        // A page with a mapping object gets the entry count at sub-index 0 and the entries as
        // four-byte values from sub-index 1.
        if (rules.mappingObject != 0) {
            Set(rules.mappingObject, 0, static_cast<std::uint32_t>(rules.fixedMapping.size()), 1);
            for (std::size_t i = 0; i < rules.fixedMapping.size(); ++i) {
                Set(rules.mappingObject, static_cast<std::uint8_t>(i + 1), rules.fixedMapping[i],
                    4);
            }
        }
        // Sub-index 0 of the signature object is always 2, whatever signatureSubIndex is.
        Set(rules.signatureObject, 0, 2, 1);
        Set(rules.signatureObject, rules.signatureSubIndex, kDefaultSignatures[page], 2);
    }
}

void SimulatedEncoder::Set(std::uint16_t index, std::uint8_t subIndex, std::uint32_t value,
                           std::size_t width) {
    const std::lock_guard lock(mutex_);
    // Replaces any earlier value; the width given here is the one a later download must match.
    objects_[{index, subIndex}] = Little(value, width);
}

void SimulatedEncoder::Remove(std::uint16_t index) {
    const std::lock_guard lock(mutex_);
    // Drops every sub-index of the index, so later requests for it get the unknown-index abort
    // code rather than the missing-sub-index one.
    std::erase_if(objects_, [&](const auto& entry) { return entry.first.first == index; });
}

std::optional<std::uint32_t> SimulatedEncoder::Value(std::uint16_t index,
                                                     std::uint8_t subIndex) const {
    const std::lock_guard lock(mutex_);
    const auto found = objects_.find({index, subIndex});
    if (found == objects_.end()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    // Bytes are stored lowest first, so they are read back from the last: 02 01 gives 0x0102.
    for (std::size_t i = found->second.size(); i-- > 0;) {
        value = value << 8 | found->second[i];
    }
    return value;
}

void SimulatedEncoder::SetFaults(Faults faults) {
    const std::lock_guard lock(mutex_);
    faults_ = std::move(faults);
}

void SimulatedEncoder::OnDelay(std::function<void(const std::string&)> heard) {
    const std::lock_guard lock(mutex_);
    delayHeard_ = std::move(heard);
}

bool SimulatedEncoder::HungUp() const {
    const std::lock_guard lock(mutex_);
    return hungUp_;
}

std::vector<can::CanFrame> SimulatedEncoder::Received() const {
    const std::lock_guard lock(mutex_);
    return received_;
}

std::vector<SimulatedEncoder::Address> SimulatedEncoder::Written() const {
    const std::lock_guard lock(mutex_);
    return written_;
}

can::CanFrame SimulatedEncoder::Frame(std::uint8_t command, const Address& address) const {
    can::CanFrame frame;
    frame.id = kAnswerBase + nodeId_;
    frame.length = 8;
    frame.data[0] = command;
    frame.data[1] = static_cast<std::uint8_t>(address.first);
    frame.data[2] = static_cast<std::uint8_t>(address.first >> 8);
    frame.data[3] = address.second;
    return frame;
}

can::CanFrame SimulatedEncoder::AbortFrame(const Address& address, std::uint32_t code) const {
    can::CanFrame frame = Frame(0x80, address);
    for (std::size_t i = 0; i < 4; ++i) {
        frame.data[4 + i] = static_cast<std::uint8_t>(code >> (8 * i));
    }
    return frame;
}

// A download waits writeDelay plus its address's delay; an upload waits its address's delay, plus
// a read-back delay only once that address was written; anything else does not wait.
std::chrono::milliseconds SimulatedEncoder::DelayOf(const can::CanFrame& request) const {
    const Address address{static_cast<std::uint16_t>(request.data[1] | request.data[2] << 8),
                          request.data[3]};
    const auto delay = [&](const std::map<Address, std::chrono::milliseconds>& delays) {
        const auto found = delays.find(address);
        return found == delays.end() ? std::chrono::milliseconds(0) : found->second;
    };
    // The top three bits of the command byte select the request: 0x20 starts a download, 0x40 an
    // upload.
    const std::uint8_t specifier = request.data[0] & 0xE0;
    if (specifier == 0x20) {
        return faults_.writeDelay + delay(faults_.downloadDelays);
    }
    if (specifier != 0x40) {
        return std::chrono::milliseconds(0);
    }
    const bool written = std::find(written_.begin(), written_.end(), address) != written_.end();
    return delay(faults_.uploadDelays) + (written ? delay(faults_.readBackDelays) : 0ms);
}

std::vector<can::CanFrame> SimulatedEncoder::Answer(const can::CanFrame& request) {
    std::unique_lock lock(mutex_);
    // The lock is released while sleeping and the callback is copied first and called without it,
    // so other threads can use the accessors meanwhile.
    if (const auto delay = DelayOf(request); delay.count() > 0) {
        const auto heard = delayHeard_;
        lock.unlock();
        if (heard) {
            heard(std::string((request.data[0] & 0xE0) == 0x20 ? "download " : "upload ") +
                  HexText(static_cast<std::uint16_t>(request.data[1] | request.data[2] << 8), 4) +
                  ":" + std::to_string(request.data[3]));
        }
        std::this_thread::sleep_for(delay);
        lock.lock();
    }
    received_.push_back(request);
    // Every frame is logged above, but only an eight-byte standard data frame on the node's
    // request id is answered; silent drops everything.
    if (request.id != kRequestBase + nodeId_ || request.extended || request.remote ||
        request.length != 8 || faults_.silent) {
        return {};
    }
    std::vector<can::CanFrame> answers = AnswerSdo(request);
    if (answers.empty()) {
        return answers;
    }
    if (faults_.malformed == Malformed::ShortFrame) {
        answers.back().length = 5;
    } else if (faults_.malformed == Malformed::UnknownCommand) {
        answers.back().data[0] = 0xE0;
    } else if (faults_.malformed == Malformed::OtherObject &&
               (answers.back().data[0] & 0xE0) != 0) {
        // Malformations touch only the last answer frame. Upload segments have specifier 0 and
        // carry data where the address would be, so only frames with an address get their
        // sub-index flipped.
        answers.back().data[3] ^= 0x01;
    }
    // Noise puts an abort from the next node and this node's heartbeat before the real answer;
    // node 127 wraps round to node 1.
    if (faults_.noise) {
        can::CanFrame otherNode = answers.back();
        otherNode.id = kAnswerBase + ((nodeId_ % 127) + 1);
        otherNode.data[0] = 0x80;
        can::CanFrame heartbeat;
        heartbeat.id = 0x700 + nodeId_;
        heartbeat.length = 1;
        heartbeat.data[0] = 0x05;
        answers.insert(answers.begin(), {otherNode, heartbeat});
    }
    return answers;
}

std::vector<can::CanFrame> SimulatedEncoder::AnswerSdo(const can::CanFrame& request) {
    const Address address{static_cast<std::uint16_t>(request.data[1] | request.data[2] << 8),
                          request.data[3]};
    const std::uint8_t specifier = request.data[0] & 0xE0;
    // An abort from the client ends any upload in progress and is not answered; a segment request
    // with no upload in progress is aborted.
    if (specifier == 0x80) {
        uploading_.reset();
        return {};
    }
    if (specifier == 0x60) {
        if (!uploading_) {
            return {AbortFrame(address, 0x05040001)};
        }
        if (faults_.silentObjects.contains(*uploading_)) {
            return {};
        }
        return {NextSegment()};
    }
    if (faults_.silentObjects.contains(address)) {
        return {};
    }
    // Read-back faults apply only to uploads of an address written before; a hang-up stays
    // recorded for HungUp.
    const bool written = std::find(written_.begin(), written_.end(), address) != written_.end();
    if (specifier == 0x40 && written && faults_.hangUpAtReadBacks.contains(address)) {
        hungUp_ = true;
        return {};
    }
    if (specifier == 0x40 && written && faults_.silentReadBacks.contains(address)) {
        return {};
    }
    const auto found = objects_.find(address);
    // Chooses the abort code for a missing entry: one when the index exists under another
    // sub-index, another when no entry has the index at all.
    const bool objectKnown = std::any_of(objects_.begin(), objects_.end(), [&](const auto& entry) {
        return entry.first.first == address.first;
    });
    if (specifier == 0x40) {
        if (const auto abort = faults_.readAborts.find(address);
            abort != faults_.readAborts.end()) {
            return {AbortFrame(address, abort->second)};
        }
        if (found == objects_.end()) {
            return {AbortFrame(address, objectKnown ? 0x06090011 : 0x06020000)};
        }
        const std::vector<std::uint8_t>& data = found->second;
        // Values over four bytes, or any when segmented is set, start a segmented upload: the
        // initiate frame announces the size in bytes 4 to 7, one short under LongerThanSaid.
        if (faults_.segmented || data.size() > 4) {
            uploading_ = address;
            uploadData_ = data;
            uploadSent_ = 0;
            toggle_ = 0;
            can::CanFrame initiate = Frame(0x41, address);
            const std::size_t announced =
                faults_.malformed == Malformed::LongerThanSaid ? data.size() - 1 : data.size();
            for (std::size_t i = 0; i < 4; ++i) {
                initiate.data[4 + i] = static_cast<std::uint8_t>(announced >> (8 * i));
            }
            return {initiate};
        }
        // An expedited answer puts the unused byte count in bits 2 and 3: two bytes give 0x43 | 2
        // << 2 = 0x4B, four give 0x43; unsized sends 0x42 with 0xEE padding.
        can::CanFrame answer =
            Frame(faults_.unsized ? std::uint8_t{0x42}
                                  : static_cast<std::uint8_t>(0x43 | (4 - data.size()) << 2),
                  address);
        if (faults_.unsized) {
            std::fill(answer.data.begin() + 4, answer.data.end(), std::uint8_t{0xEE});
        }
        std::copy(data.begin(), data.end(), answer.data.begin() + 4);
        return {answer};
    }
    if (specifier == 0x20) {
        if (faults_.writeAbort) {
            return {AbortFrame(address, *faults_.writeAbort)};
        }
        if (const auto abort = faults_.writeAborts.find(address);
            abort != faults_.writeAborts.end()) {
            return {AbortFrame(address, abort->second)};
        }
        if (found == objects_.end()) {
            return {AbortFrame(address, objectKnown ? 0x06090011 : 0x06020000)};
        }
        // With bit 0 set the size is 4 minus bits 2 and 3, else 4: command 0x2B gives 4 - 2 = 2
        // bytes.
        const std::size_t size =
            (request.data[0] & 0x01) != 0 ? 4 - ((request.data[0] >> 2) & 0x03) : 4;
        // Only expedited downloads of exactly the stored width are accepted; anything else is
        // aborted.
        if ((request.data[0] & 0x02) == 0 || size != found->second.size()) {
            return {AbortFrame(address, 0x06070010)};
        }
        // A lost write is acknowledged but neither stored nor recorded as written.
        if (faults_.writesLost) {
            return {Frame(0x60, address)};
        }
        found->second.assign(request.data.begin() + 4,
                             request.data.begin() + 4 + static_cast<long>(size));
        // Recorded before lostAnswers is checked, so a write whose answer is lost still counts for
        // read-back faults.
        written_.push_back(address);
        if (faults_.lostAnswers.contains(address)) {
            return {};
        }
        return {Frame(0x60, address)};
    }
    return {AbortFrame(address, 0x05040001)};
}

// Sends up to seven bytes per segment; the header holds the toggle bit 0x10, the unused byte count
// shifted left by one and bit 0 on the last. A ten-byte value goes as 7 bytes with header 0x00,
// then 3 with 0x10 | 4 << 1 | 1 = 0x19.
can::CanFrame SimulatedEncoder::NextSegment() {
    can::CanFrame segment;
    segment.id = kAnswerBase + nodeId_;
    segment.length = 8;
    const std::size_t count = std::min<std::size_t>(7, uploadData_.size() - uploadSent_);
    std::copy_n(uploadData_.begin() + static_cast<long>(uploadSent_), count,
                segment.data.begin() + 1);
    uploadSent_ += count;
    const bool last = uploadSent_ == uploadData_.size();
    // ToggleBit inverts the sent bit while toggle_ still alternates, so every segment carries the
    // wrong one.
    const std::uint8_t toggle =
        faults_.malformed == Malformed::ToggleBit ? toggle_ ^ 0x10 : toggle_;
    segment.data[0] = static_cast<std::uint8_t>(toggle | (7 - count) << 1 | (last ? 1 : 0));
    toggle_ ^= 0x10;
    // The last segment ends the upload, so a further segment request is aborted.
    if (last) {
        uploading_.reset();
    }
    return segment;
}

} // namespace tessarel::testing
