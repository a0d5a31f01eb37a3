/*
 * Turns what a DeviceReader holds into readings for the shared check. Each Read fills a finding
 * with the address, parameter and accepted text. It then picks the first problem in a fixed order:
 * refused by an abort, wrong size, no number, or too large for a signed 64-bit value. Only a value
 * past all of them sets reading.read.
 */
#include "device/DeviceSource.h"

#include "encoding/AsciiText.h"

namespace tessarel::device {

using Problem = check::Finding::Problem;

namespace {

std::string SizeText(std::size_t bytes) {
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

} // namespace

bool DeviceSource::HoldsObject(const check::ObjectAddress& firstRead) {
    // An object given without a sub-index is asked for at sub-index 0.
    return reader_.HoldsObject(firstRead.index, firstRead.subIndex.value_or(0));
}

check::Reading DeviceSource::Read(const check::ObjectAddress& address, std::string_view parameter,
                                  std::string_view accepted) {
    // The object itself is its sub-index 0 on the bus.
    const check::ObjectAddress read{address.index, address.subIndex.value_or(0)};
    check::Reading reading;
    check::Finding& finding = reading.finding;
    finding.address = address;
    finding.parameter = std::string(parameter);
    finding.accepted = std::string(accepted);
    // The finding keeps the address as asked, without the filled-in sub-index.
    const DeviceValue& value = reader_.Value(read.index, *read.subIndex);
    if (!value.Read()) {
        finding.problem = Problem::NotGiven;
        finding.text = value.abortText;
        return reading;
    }
    if (!value.SizeFits()) {
        finding.problem = Problem::WrongSize;
        finding.text = SizeText(value.bytes.size());
        // Over eight bytes the value cannot fit a 64-bit number, so only the size is shown; three
        // bytes 01 02 03 show as 0x030201 with six digits.
        if (value.bytes.size() <= 8) {
            std::uint64_t given = 0;
            for (std::size_t i = value.bytes.size(); i-- > 0;) {
                given = given << 8 | value.bytes[i];
            }
            finding.text += " (" + HexText(given, static_cast<int>(2 * value.bytes.size())) + ")";
        }
        // The declared size and its unsigned type name take the place of the caller's accepted
        // text.
        finding.accepted = SizeText(*value.declared) + " (" +
                           std::string(check::UnsignedTypeName(*value.declared)) + ")";
        return reading;
    }
    const std::optional<std::uint64_t> number = value.Number();
    // Here the sizes already fit, so this is only for no bytes, or more than eight where no size
    // is declared.
    if (!number) {
        finding.problem = Problem::NotANumber;
        finding.text = std::to_string(value.bytes.size()) + " bytes";
        return reading;
    }
    finding.text = HexText(*number);
    finding.number.status = check::ValueNumber::Status::Read;
    finding.number.value = static_cast<std::int64_t>(*number);
    // Above INT64_MAX the cast before this one wraps to a negative value, which the OutOfRange
    // status marks.
    if (*number > static_cast<std::uint64_t>(INT64_MAX)) {
        finding.problem = Problem::OutOfRange;
        finding.number.status = check::ValueNumber::Status::OutOfRange;
        return reading;
    }
    reading.read = true;
    return reading;
}

} // namespace tessarel::device
