#pragma once

#include "dcf/ObjectSource.h"
#include "device/DeviceReader.h"

namespace tessarel::cli {

// The encoder's objects as a live device holds them, for the same check as a file's.
// A value the device refuses to give is a finding with its abort code; it declares
// nothing beyond its device type, and has no places to point at.
class DeviceSource final : public dcf::ObjectSource {
public:
    explicit DeviceSource(device::DeviceReader& reader) : reader_(reader) {}

    bool HoldsObject(const dcf::ObjectAddress& firstRead) override;
    dcf::Reading Read(const dcf::ObjectAddress& address, std::string_view parameter,
                      std::string_view accepted) override;
    // A value on the bus holds no $NODEID.
    dcf::Reading ReadOtherService(const dcf::ObjectAddress& address, std::string_view parameter,
                                  std::string_view accepted) override {
        return Read(address, parameter, accepted);
    }
    // Finding which of the many PDO objects a node has costs a read of each, so the
    // collisions with other services' COB-IDs are the file's check only.
    std::vector<std::uint16_t> CobIdObjectsHeld() override { return {}; }
    void Locate(dcf::Finding&) override {}
    std::optional<dcf::Finding>
    NotDeclaredAsTheEncoders(std::uint16_t, const std::vector<dcf::Declared>&) override {
        return std::nullopt;
    }

private:
    device::DeviceReader& reader_;
};

} // namespace tessarel::cli
