/*
 * Opens a serial port on POSIX systems for the adapter. OpenSerialLine opens the port
 * non-blocking. SetUp then checks that it is a terminal, takes both an flock and the terminal's
 * exclusive mode, and sets it raw at the speed. Write and Read move bytes, with poll bounding each
 * wait. When SetUp throws, the line is destroyed in OpenSerialLine, so its destructor gives back
 * any exclusive mode already taken.
 */
#include "can/SerialLine.h"

#include "can/CanChannel.h"
#include "files/posix/FileDescriptor.h"
#include "files/posix/SystemReason.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace tessarel::can {
namespace {

// Speeds not listed here, 115200 included, all get B115200.
speed_t SpeedCode(std::uint32_t speed) {
    switch (speed) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 500000:
        return B500000;
    case 921600:
        return B921600;
    case 1000000:
        return B1000000;
    case 2000000:
        return B2000000;
    case 3000000:
        return B3000000;
    default:
        return B115200;
    }
}

class PosixSerialLine final : public SerialLine {
public:
    PosixSerialLine(int descriptor, std::string port)
        : descriptor_(descriptor), port_(std::move(port)) {}
    // The exclusive mode stays with the terminal, not with this descriptor: give it back.
    ~PosixSerialLine() override {
        // exclusive_ is set only once TIOCEXCL has succeeded, so a SetUp that failed before that
        // point leaves the mode alone.
        if (exclusive_) {
            ::ioctl(descriptor_.Get(), TIOCNXCL);
        }
    }
    PosixSerialLine(const PosixSerialLine&) = delete;
    PosixSerialLine& operator=(const PosixSerialLine&) = delete;

    // Exclusive, raw, no flow control, nothing left over from an earlier program.
    void SetUp(std::uint32_t speed) {
        const int descriptor = descriptor_.Get();
        if (!::isatty(descriptor)) {
            throw ChannelError(port_ + " is not a serial line (not a terminal device)");
        }
        // flock keeps out programs that lock the port as this one does; TIOCEXCL refuses
        // every further open but root's.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            // LOCK_NB makes the call fail at once instead of waiting; EWOULDBLOCK then means
            // another holder has the lock.
            if (errno == EWOULDBLOCK) {
                throw ChannelError(port_ + " is in use by another program");
            }
            throw ChannelError("cannot lock " + port_ + ": " + SystemReason(errno));
        }
        if (::ioctl(descriptor, TIOCEXCL) != 0) {
            throw ChannelError("cannot open " + port_ + " exclusively: " + SystemReason(errno));
        }
        exclusive_ = true;
        termios settings{};
        if (::tcgetattr(descriptor, &settings) != 0) {
            throw ChannelError("cannot set up " + port_ + ": " + SystemReason(errno));
        }
        ::cfmakeraw(&settings);
        // CLOCAL ignores the modem lines and CREAD turns the receiver on. Clearing CRTSCTS turns
        // hardware flow control off.
        settings.c_cflag |= CLOCAL | CREAD;
        settings.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
        // VMIN and VTIME of 0 make read return at once with whatever is there; poll does the
        // waiting.
        settings.c_cc[VMIN] = 0;
        settings.c_cc[VTIME] = 0;
        ::cfsetispeed(&settings, SpeedCode(speed));
        ::cfsetospeed(&settings, SpeedCode(speed));
        if (::tcsetattr(descriptor, TCSANOW, &settings) != 0) {
            throw ChannelError("cannot set up " + port_ + ": " + SystemReason(errno));
        }
        // What an earlier program left unread is no answer to this one.
        ::tcflush(descriptor, TCIOFLUSH);
    }

    void Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t written = ::write(descriptor_.Get(), bytes.data(), bytes.size());
            // The descriptor is non-blocking, so a full output buffer gives EAGAIN. The code then
            // waits up to kWriteTimeoutMs for room and gives up if the line is still not writable.
            if (written < 0 && errno == EAGAIN) {
                pollfd waiting{descriptor_.Get(), POLLOUT, 0};
                ::poll(&waiting, 1, kWriteTimeoutMs);
                if ((waiting.revents & POLLOUT) == 0) {
                    throw ChannelError("cannot write to " + port_ + ": the line takes no data");
                }
                continue;
            }
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written < 0) {
                throw ChannelError("cannot write to " + port_ + ": " + SystemReason(errno));
            }
            // A partial write leaves the rest for the next pass.
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    std::size_t Read(char* buffer, std::size_t size, std::chrono::milliseconds timeout) override {
        pollfd waiting{descriptor_.Get(), POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(timeout.count()));
        // A signal, a timeout and a read that finds nothing all return 0, which the caller sees as
        // no bytes yet.
        if (ready < 0 && errno == EINTR) {
            return 0;
        }
        if (ready < 0) {
            throw ChannelError("cannot read from " + port_ + ": " + SystemReason(errno));
        }
        if (ready == 0) {
            return 0;
        }
        const ssize_t got = ::read(descriptor_.Get(), buffer, size);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            return 0;
        }
        if (got < 0) {
            throw ChannelError("cannot read from " + port_ + ": " + SystemReason(errno));
        }
        // After poll has reported data, a read of 0 bytes means the other end hung up.
        if (got == 0) {
            throw ChannelError("cannot read from " + port_ + ": the line was closed");
        }
        return static_cast<std::size_t>(got);
    }

private:
    static constexpr int kWriteTimeoutMs = 1000;
    FileDescriptor descriptor_;
    std::string port_;
    bool exclusive_ = false;
};

} // namespace

std::unique_ptr<SerialLine> OpenSerialLine(const std::string& port, std::uint32_t speed) {
    // O_NOCTTY keeps the port from becoming the controlling terminal. O_NONBLOCK lets open return
    // without waiting for the modem lines and makes Write's EAGAIN path possible.
    const int descriptor = ::open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // EBUSY is the answer to an open of a terminal that another process holds in exclusive
        // mode.
        if (errno == EBUSY) {
            throw ChannelError(port + " is in use by another program");
        }
        throw ChannelError("cannot open " + port + ": " + SystemReason(errno));
    }
    auto line = std::make_unique<PosixSerialLine>(descriptor, port);
    line->SetUp(speed);
    return line;
}

} // namespace tessarel::can
