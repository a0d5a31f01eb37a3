#pragma once

#include <chrono>
#include <cstddef>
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

// Opens the port ("/dev/ttyACM0"; on Windows "COM5") exclusively: a port another
// program holds is refused, and no other program gets it while this one is open.
std::unique_ptr<SerialLine> OpenSerialLine(const std::string& port);

} // namespace tessarel::can
