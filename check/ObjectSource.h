#pragma once

#include "check/ConfigurationCheck.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel::check {

// A value read from a sub-index; when it is no number, finding says why.
struct Reading {
    bool read = false;
    Finding finding;
    // Where the source can be read otherwise (a file that readers take apart in more
    // than one way), how, and what another reader may then take the value for: none
    // where that cannot be told.
    std::optional<Finding::Otherwise> otherwise;
    std::vector<std::int64_t> otherValues;

    std::int64_t Value() const { return finding.number.value; }
};

// How the encoder declares one sub-index of its objects.
struct Declared {
    std::uint8_t subIndex;
    std::size_t bytes;
    std::string name;
};

// Where the encoder's objects are read from: a device configuration file, a live device.
class ObjectSource {
public:
    virtual ~ObjectSource() = default;

    // Whether the source holds the object at all; firstRead is the sub-index that
    // will be read of it first.
    virtual bool HoldsObject(const ObjectAddress& firstRead) = 0;

    // The value at the address (no sub-index: the object itself), or the finding that
    // says why there is none, with the parameter and the accepted values given.
    virtual Reading Read(const ObjectAddress& address, std::string_view parameter,
                         std::string_view accepted) = 0;

    // As Read, for an object of another service than the encoder's: a $NODEID in it is
    // no use of the node ID. Says how another reader may read it otherwise, where the
    // source can tell.
    virtual Reading ReadOtherService(const ObjectAddress& address, std::string_view parameter,
                                     std::string_view accepted) = 0;

    // The indices of the other services' COB-ID objects (PDOs, EMCY, SYNC, TIME) that the
    // source holds, in order; none where the source cannot tell cheaply.
    virtual std::vector<std::uint16_t> CobIdObjectsHeld() = 0;

    // Says where the finding's object stands in the source, where it has places.
    virtual void Locate(Finding& finding) = 0;

    // Why the object is declared otherwise than as the encoder's, where the source
    // declares its objects; nothing where the declaration fits or there is none.
    virtual std::optional<Finding>
    NotDeclaredAsTheEncoders(std::uint16_t index, const std::vector<Declared>& declared) = 0;
};

// Reads the device's identity and the encoder's objects from the source, checks each value against
// the encoder's accepted values and the rules across its fields and objects, and computes the
// signatures, into check (its node ID already resolved); the findings and notes follow
// those already there.
void CheckEncoderObjects(ObjectSource& source, ConfigurationCheck& check);

// Notes where the source's configuration-valid flag (0x13FE) holds another value than
// 0xA5, or is missing beside SRDOs: the device then starts no SRDO. signing says what
// signing does with the flag ("sign leaves it as it is").
void NoteConfigurationValid(ObjectSource& source, ConfigurationCheck& check,
                            std::string_view signing);

} // namespace tessarel::check
