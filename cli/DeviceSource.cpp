/*
 * Answers the DCF check's object reads from a live device through a DeviceReader. Each value
 * becomes a Reading whose Finding records the address, the parameter and the accepted values,
 * together with either the value in hex or the reason no usable number came back.
 */
#include "cli/DeviceSource.h"

#include "encoding/AsciiText.h"

namespace tessarel::cli {

using Problem = dcf::Finding::Problem;

// No sub-index means sub-index 0, as in Read.
bool DeviceSource::HoldsObject(const dcf::ObjectAddress& firstRead) {
    return reader_.HoldsObject(firstRead.index, firstRead.subIndex.value_or(0));
}

dcf::Reading DeviceSource::Read(const dcf::ObjectAddress& address, std::string_view parameter,
                                std::string_view accepted) {
    // The object itself is its sub-index 0 on the bus.
    const dcf::ObjectAddress read{address.index, address.subIndex.value_or(0)};
    dcf::Reading reading;
    dcf::Finding& finding = reading.finding;
    finding.address = read;
    finding.parameter = std::string(parameter);
    finding.accepted = std::string(accepted);
    const device::DeviceValue& value = reader_.Value(read.index, *read.subIndex);
    // There are three ways out. A value not given is NotGiven, with the device's abort text. A
    // value that is no number is NotANumber, giving its byte count, e.g. "5 bytes". A number above
    // INT64_MAX is OutOfRange. Only a number that fits sets read.
    if (!value.Read()) {
        finding.problem = Problem::NotGiven;
        finding.text = value.abortText;
        return reading;
    }
    const std::optional<std::uint64_t> number = value.Number();
    if (!number) {
        finding.problem = Problem::NotANumber;
        finding.text = std::to_string(value.bytes.size()) + " bytes";
        return reading;
    }
    // The hex text and the number are set before the range check, so an OutOfRange finding still
    // shows what the device gave.
    finding.text = HexText(*number);
    finding.number.status = dcf::DcfNumber::Status::Read;
    finding.number.value = static_cast<std::int64_t>(*number);
    if (*number > static_cast<std::uint64_t>(INT64_MAX)) {
        finding.problem = Problem::OutOfRange;
        finding.number.status = dcf::DcfNumber::Status::OutOfRange;
        return reading;
    }
    reading.read = true;
    return reading;
}

} // namespace tessarel::cli
