#pragma once

#include "check/ObjectAddress.h"
#include "check/ValueNumber.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tessarel::check {

// Something in the configuration that keeps a signature from being trusted or written, or (the
// kinds under Notes) a note on how a value was read.
struct Finding {
    enum class Problem {
        NoSection,          // the sub-index's section is missing
        NoValue,            // its section holds neither ParameterValue nor DefaultValue
        NotANumber,         // the value is empty or not in the number syntax
        OutOfRange,         // the value is beyond the 64-bit range
        NeedsNodeId,        // the value holds $NODEID and no node ID is known
        Refused,            // the value is not one the encoder accepts
        ObjectMissing,      // an object the signature needs is not in the file at all
        Repeated,           // more than one section for the same sub-index
        BadNodeId,          // the NodeID that a $NODEID needs is no node ID
        NotTheEncoders,     // an object at the encoder's index that is declared otherwise
        NoEncoderObject,    // the file holds none of the encoder's objects
        NotGiven,           // a live device refused to give the value; text says why
        WrongSize,          // a live device gave text, not the size of the data type accepted
        DiffersFromFile,    // a live device holds text, another file what compared says
        RepeatedKey,        // a key read from a section stands in it twice
        TwoPlaces,          // a value in its sub-index section and in the compact form too
        CobIdPair,          // an SRDO's COB-ID 2 is not its COB-ID 1 + 1
        SrdoCollision,      // SRDO 1 and SRDO 2, both in use, share a COB-ID
        CobIdCollision,     // an SRDO in use takes the COB-ID of a PDO, EMCY, SYNC or TIME
        TransmissionType,   // an SRDO's transmission type is not 254
        OtherNode,          // the file compared with names another node in its NodeID
        CobIdUnclear,       // another reader may take a PDO's, EMCY's, SYNC's or TIME's COB-ID
                            // for one that an SRDO in use takes; otherwise says why
        SubIndexUnclear,    // a key of [xxxxValue] that readers take for different sub-indices
        NoKeyLine,          // a line that is neither a key, a section, a comment nor blank
        LoneCarriageReturn, // a CR that ends no line
        NameReadOtherwise,  // a name with a ':' or a control character
        // Notes:
        Octal,                    // an accepted value written in octal
        NodeIdOverridden,         // --node-id stands for $NODEID in the place of the file's NodeID
        ConfigurationNotValid,    // 0x13FE holds something else than 0xA5
        ConfigurationValidAbsent, // the file has SRDOs but no 0x13FE
        IdentityDiffers,          // as DiffersFromFile, for the revision or serial number
    };
    static constexpr bool IsNote(Problem problem) { return problem >= Problem::Octal; }
    Problem problem = Problem::NoSection;
    ObjectAddress address{};           // index 0 for the file-wide problems
    std::string parameter{};           // "COB-ID 1"; empty where it names no parameter
    std::string section{};             // the section looked at
    std::string text{};                // the value as found
    ValueNumber number{};              // what the text reads as
    std::string accepted{};            // "odd values from 0x101 to 0x17F"
    std::string key{};                 // where the text stands: "ParameterValue", "[1381Value] 3"
    std::optional<std::size_t> line{}; // of the key, else of the section it is missing from
    // NotTheEncoders: what does not fit the encoder's; ConfigurationNotValid: what signing
    // does with the flag.
    std::string why{};
    std::optional<std::int64_t> givenNodeId{}; // NodeIdOverridden: what --node-id says
    // The collisions and the repeated key: the other place and what it is.
    std::optional<ObjectAddress> other{};
    std::string otherName{};                // "COB-ID 1", "PDO", "EMCY"
    std::optional<std::size_t> otherLine{}; // of the other key or section
    // DiffersFromFile, IdentityDiffers, OtherNode: the file compared with and its value
    // there; empty where it has none.
    std::string comparedFile{};
    std::string comparedText{};

    // How another reader may take a text otherwise than the check did.
    struct Otherwise {
        enum class Way {
            StandsTwice,  // the section stands twice; text: the second one's name
            NotANumber,   // no number here, which other readers may still read one from
            AsDecimal,    // octal here, decimal (value) to others
            DefaultValue, // ParameterValue is empty, others take DefaultValue (text, value)
            AnyNodeId,    // $NODEID where the file names no node ID
        };
        Way way = Way::NotANumber;
        std::string text{};
        std::optional<std::int64_t> value{};
        std::optional<std::size_t> line{}; // of the second section or of DefaultValue
    };
    std::optional<Otherwise> otherwise{}; // CobIdUnclear, SubIndexUnclear
    std::size_t linesAlike = 0; // NoKeyLine, LoneCarriageReturn, NameReadOtherwise: how many
                                // such lines the file holds
};

} // namespace tessarel::check
