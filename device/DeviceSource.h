#pragma once

#include "check/ObjectSource.h"
#include "device/DeviceReader.h"

namespace tessarel::device {

// The encoder's objects as a live device holds them, for the same check as a file's.
// A value the device refuses to give is a finding with its abort code; it declares
// nothing beyond its device type, and has no places to point at.
class DeviceSource final : public check::ObjectSource {
public:
    explicit DeviceSource(DeviceReader& reader) : reader_(reader) {}

    bool HoldsObject(const check::ObjectAddress& firstRead) override;
    check::Reading Read(const check::ObjectAddress& address, std::string_view parameter,
                        std::string_view accepted) override;
    // A value on the bus holds no $NODEID.
    check::Reading ReadOtherService(const check::ObjectAddress& address, std::string_view parameter,
                                    std::string_view accepted) override {
        return Read(address, parameter, accepted);
    }
    // Finding which of the many PDO objects a node has costs a read of each, so the
    // collisions with other services' COB-IDs are the file's check only.
    std::vector<std::uint16_t> CobIdObjectsHeld() override { return {}; }
    void Locate(check::Finding&) override {}
    std::optional<check::Finding>
    NotDeclaredAsTheEncoders(std::uint16_t, const std::vector<check::Declared>&) override {
        return std::nullopt;
    }

private:
    DeviceReader& reader_;
};

} // namespace tessarel::device
