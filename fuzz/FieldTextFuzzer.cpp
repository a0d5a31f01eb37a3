// Compares the field conversion with a reference built on the C library's
// strtoll/strtoull, whose subject-sequence rules match the window's reading
// everywhere except at overflow, which the reference handles itself.
#include "signature/FieldText.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using tessarel::Conversion;
using tessarel::ConvertFieldText;

// The C library reads bytes; every code unit that is not ASCII stops a number as
// '~' does, and a NUL ends the text for both.
std::string AsciiImage(const std::u16string& text) {
    std::string ascii;
    for (const char16_t unit : text) {
        if (unit == 0) {
            break;
        }
        ascii.push_back(unit < 0x80 ? static_cast<char>(unit) : '~');
    }
    return ascii;
}

std::int64_t Reference(const std::string& text, Conversion conversion) {
    const int base = text.size() >= 2 && text[0] == '0' && text[1] == 'x' ? 16 : 10;
    errno = 0;
    if (conversion == Conversion::Signed) {
        const long long value = std::strtoll(text.c_str(), nullptr, base);
        if (errno == ERANGE || value > INT32_MAX || value < INT32_MIN) {
            return 0;
        }
        return value;
    }
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, base);
    if (errno == ERANGE) {
        return UINT32_MAX;
    }
    const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
    const bool negative = base == 10 && first != std::string::npos && text[first] == '-';
    const unsigned long long magnitude = negative ? 0ULL - value : value;
    if (magnitude > UINT32_MAX) {
        return UINT32_MAX;
    }
    return static_cast<std::int64_t>(value & UINT32_MAX);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Bytes become code units; a bias towards ASCII keeps digits and signs common.
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        text.push_back(data[i + 1] >= 0xF0 ? unit : static_cast<char16_t>(data[i] & 0x7F));
    }
    const std::string ascii = AsciiImage(text);
    for (const Conversion conversion : {Conversion::Signed, Conversion::Unsigned}) {
        if (ConvertFieldText(text, conversion) != Reference(ascii, conversion)) {
            std::abort();
        }
    }
    return 0;
}
