#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tessarel::can {

// A serial line, opened for this program alone: raw bytes, no echo, no line editing.
// Errors are ChannelErrors naming the port.
class SerialLine {
public:
    virtual ~SerialLine() = default;

    virtual void Write(std::string_view bytes) = 0;

    // Up to size bytes as soon as any have come; 0 when none came within the time.
    virtual std::size_t Read(char* buffer, std::size_t size, std::chrono::milliseconds timeout) = 0;
};

// The speeds a serial line is set to, in bits per second. A USB adapter ignores the
// speed; one on a real serial port (a UART) runs at the speed it was set to.
inline constexpr std::uint32_t kDefaultLineSpeed = 115200;
inline constexpr std::array<std::uint32_t, 12> kLineSpeeds{
    9600, 19200, 38400, 57600, 115200, 230400, 460800, 500000, 921600, 1000000, 2000000, 3000000};

// Opens the port ("/dev/ttyACM0"; on Windows "COM5") exclusively, at the speed, which is
// one of kLineSpeeds: a port another program holds is refused, and no other program
// gets it while this one is open.
std::unique_ptr<SerialLine> OpenSerialLine(const std::string& port,
                                           std::uint32_t speed = kDefaultLineSpeed);

} // namespace tessarel::can
