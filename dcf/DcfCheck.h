#pragma once

#include "dcf/DcfNumber.h"
#include "dcf/DcfSections.h"
#include "dcf/EncoderObjects.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel::dcf {

// Something in the file that keeps a signature from being trusted or written, or (the
// kinds under Notes) a note on how a value was read.
struct Finding {
    enum class Problem {
        NoSection,        // the sub-index's section is missing
        NoValue,          // its section holds neither ParameterValue nor DefaultValue
        NotANumber,       // the value is empty or not in the number syntax
        OutOfRange,       // the value is beyond the 64-bit range
        NeedsNodeId,      // the value holds $NODEID and no node ID is known
        Refused,          // the value is not one the encoder accepts
        ObjectMissing,    // an object the signature needs is not in the file at all
        Repeated,         // more than one section for the same sub-index
        BadNodeId,        // the NodeID that a $NODEID needs is no node ID
        NotTheEncoders,   // an object at the encoder's index that is declared otherwise
        NoEncoderObject,  // the file holds none of the encoder's objects
        NotGiven,         // the device refused to give the value; text says why
        DiffersFromFile,  // the device holds text, another file what compared says
        RepeatedKey,      // a key read from a section stands in it twice
        TwoPlaces,        // a value in its sub-index section and in the compact form too
        CobIdPair,        // an SRDO's COB-ID 2 is not its COB-ID 1 + 1
        SrdoCollision,    // SRDO 1 and SRDO 2, both in use, share a COB-ID
        CobIdCollision,   // an SRDO in use takes the COB-ID of a PDO, EMCY, SYNC or TIME
        TransmissionType, // an SRDO's transmission type is not 254
        // Notes:
        Octal,                    // an accepted value written in octal
        NodeIdOverridden,         // --node-id stands for $NODEID in the place of the file's NodeID
        ConfigurationNotValid,    // 0x13FE holds something else than 0xA5
        ConfigurationValidAbsent, // the file has SRDOs but no 0x13FE
    };
    static constexpr bool IsNote(Problem problem) { return problem >= Problem::Octal; }
    Problem problem = Problem::NoSection;
    ObjectAddress address{};           // index 0 for the file-wide problems
    std::string parameter{};           // "COB-ID 1"; empty where it names no parameter
    std::string section{};             // the section looked at
    std::string text{};                // the value as found
    DcfNumber number{};                // what the text reads as
    std::string accepted{};            // "odd values from 0x101 to 0x17F"
    std::string key{};                 // where the text stands: "ParameterValue", "[1381Value] 3"
    std::optional<std::size_t> line{}; // of the key, else of the section it is missing from
    std::string why{};                 // NotTheEncoders: what does not fit the encoder's
    std::optional<std::int64_t> givenNodeId{}; // NodeIdOverridden: what --node-id says
    // The collisions and the repeated key: the other place and what it is.
    std::optional<ObjectAddress> other{};
    std::string otherName{};                // "COB-ID 1", "PDO", "EMCY"
    std::optional<std::size_t> otherLine{}; // of the other key or section
    // DiffersFromFile: the file compared with and its value there; empty where it has none.
    std::string comparedFile{};
    std::string comparedText{};
};

// The stored value of a signature sub-index.
struct StoredSignature {
    std::optional<std::string> section; // as spelt in the file
    std::optional<std::string> text;    // ParameterValue, else DefaultValue
    std::optional<std::uint16_t> value; // when the text reads as a 16-bit number
};

struct SignatureCheck {
    const EncoderBlock* block = nullptr;
    bool absent = false;  // the file holds none of the block's objects
    bool foreign = false; // one of them is not declared as the encoder's
    StoredSignature stored;
    // Over the values as found; none when one of them cannot be put in the record.
    std::optional<std::uint16_t> computed;
    bool overRefusedValues = false; // computed over values the encoder refuses

    bool Matches() const { return !absent && !foreign && computed && stored.value == computed; }
};

// A value the check read, with the parameter it stands for.
struct ReadValue {
    std::int64_t value;
    std::string parameter;
};

struct DcfCheck {
    std::optional<std::int64_t> nodeId; // the node ID that $NODEID stands for
    std::string commissioning;          // the section NodeID is read from, as spelt
    std::array<SignatureCheck, 4> signatures;
    std::vector<Finding> findings;
    std::vector<Finding> notes;
    std::map<ObjectAddress, ReadValue> values; // every number read for the signatures

    // Every signature the file holds the objects of matches, and nothing was found.
    bool Clean() const;
    // The file holds none of the encoder's objects: nothing to check or sign.
    bool NoEncoder() const;
};

inline constexpr std::int64_t kLowestNodeId = 1;
inline constexpr std::int64_t kHighestNodeId = 127;
// "1 to 127", as messages and the usage say it.
inline std::string NodeIdRange() {
    return std::to_string(kLowestNodeId) + " to " + std::to_string(kHighestNodeId);
}

// Reads the encoder's objects from the text of a device configuration file, checks
// their declarations and each value against the encoder's accepted values and computes
// the signatures. nodeId comes from the command line and stands for $NODEID in the place
// of the file's own NodeID.
DcfCheck CheckDcf(std::string_view text, std::optional<std::int64_t> nodeId);

} // namespace tessarel::dcf
