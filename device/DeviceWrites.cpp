#include "device/DeviceWrites.h"

#include "can/CanChannel.h"
#include "encoding/AsciiText.h"

namespace tessarel::device {
namespace {

std::vector<std::uint8_t> Little(std::uint32_t value, std::size_t width) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < width; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    return bytes;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = value << 8 | bytes[i];
    }
    return HexText(value, static_cast<int>(2 * bytes.size()));
}

} // namespace

std::vector<DeviceWrite> PlanWrites(const std::vector<SignatureToStore>& signatures,
                                    std::optional<std::uint32_t> validFlag, bool save) {
    std::vector<DeviceWrite> writes;
    for (const SignatureToStore& signature : signatures) {
        if (signature.held != signature.computed) {
            writes.push_back(
                {signature.index, signature.subIndex, signature.computed, 2, signature.held, true});
        }
    }
    // A device may clear the flag when its configuration changes, so it is set again
    // after every signature written.
    if (!writes.empty() || validFlag != kValidFlag) {
        writes.push_back({kValidFlagIndex, 0, kValidFlag, 1, validFlag, true});
    }
    // Reading 0x1010 gives what the device can store, not the command.
    if (!writes.empty() && save) {
        writes.push_back({kStoreIndex, 1, kSaveCommand, 4, std::nullopt, false});
    }
    return writes;
}

WritesDone WriteInOrder(SdoClient& client, const std::vector<DeviceWrite>& writes,
                        const std::function<bool()>& stop,
                        const std::function<void(const DeviceWrite&)>& confirmed) {
    WritesDone done;
    for (const DeviceWrite& write : writes) {
        if (stop()) {
            done.interrupted = true;
            return done;
        }
        const std::vector<std::uint8_t> bytes = Little(write.value, write.width);
        try {
            client.Download(write.index, write.subIndex, bytes);
            if (write.readBack) {
                const std::vector<std::uint8_t> back = client.Upload(write.index, write.subIndex);
                if (back != bytes) {
                    done.failed = write;
                    done.failure = "read back " + Hex(back) + " after writing " + Hex(bytes);
                    return done;
                }
            }
        } catch (const SdoFailure& failure) {
            done.failed = write;
            done.failure = failure.what();
            return done;
        } catch (const can::ChannelError& failure) {
            done.failed = write;
            done.failure = failure.what();
            return done;
        }
        done.written.push_back(write);
        confirmed(write);
    }
    return done;
}

} // namespace tessarel::device
