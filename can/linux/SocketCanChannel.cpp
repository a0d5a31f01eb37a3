/*
 * Carries frames over a raw CAN socket as the kernel's struct can_frame. Send builds one frame and
 * writes it whole. Receive polls until the deadline and converts what it reads. OpenRawCanSocket
 * makes the socket that the channel then keeps in its FileDescriptor.
 */
#include "can/linux/SocketCanChannel.h"

#include "files/posix/SystemReason.h"

#include <cerrno>
#include <cstring>
#include <linux/can.h>
#include <linux/can/raw.h>
#include <net/if.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessarel::can {

SocketCanChannel::SocketCanChannel(int socket, std::string interface)
    : socket_(socket), interface_(std::move(interface)) {}

void SocketCanChannel::Send(const CanFrame& frame) {
    can_frame out{};
    // The kernel keeps the extended and remote kinds in flag bits of the identifier word.
    out.can_id = frame.id | (frame.extended ? CAN_EFF_FLAG : 0) | (frame.remote ? CAN_RTR_FLAG : 0);
    out.can_dlc = frame.length;
    std::memcpy(out.data, frame.data.data(), sizeof out.data);
    while (true) {
        const ssize_t written = ::write(socket_.Get(), &out, sizeof out);
        if (written == static_cast<ssize_t>(sizeof out)) {
            return;
        }
        // A write cut by a signal is tried again; any other failure, or a short write, is an
        // error.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        throw ChannelError("cannot send on " + interface_ + ": " +
                           (written < 0 ? SystemReason(errno) : "the frame was cut short"));
    }
}

std::optional<CanFrame> SocketCanChannel::Receive(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // The remaining time is rounded up, so 0.4 ms still left polls for 1 ms rather than ending
        // early. It is worked out afresh on each pass.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd waiting{socket_.Get(), POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        // A signal ends the wait with nothing, as a timeout does.
        if (ready < 0 && errno == EINTR) {
            return std::nullopt;
        }
        if (ready < 0) {
            throw ChannelError("cannot receive on " + interface_ + ": " + SystemReason(errno));
        }
        if (ready == 0) {
            return std::nullopt;
        }
        can_frame in{};
        const ssize_t got = ::read(socket_.Get(), &in, sizeof in);
        // Nothing was there after all, so the loop polls again for the time still left.
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (got < 0) {
            throw ChannelError("cannot receive on " + interface_ + ": " + SystemReason(errno));
        }
        if (got == 0) {
            throw ChannelError("cannot receive on " + interface_ + ": the interface was closed");
        }
        // Error frames and anything shorter than a frame are not the bus's data.
        if (got != static_cast<ssize_t>(sizeof in) || (in.can_id & CAN_ERR_FLAG) != 0 ||
            in.can_dlc > 8) {
            continue;
        }
        CanFrame frame;
        frame.extended = (in.can_id & CAN_EFF_FLAG) != 0;
        frame.remote = (in.can_id & CAN_RTR_FLAG) != 0;
        // The flags are masked off so the identifier holds only its 11 or 29 bits.
        frame.id = in.can_id & (frame.extended ? CAN_EFF_MASK : CAN_SFF_MASK);
        frame.length = in.can_dlc;
        std::memcpy(frame.data.data(), in.data, sizeof in.data);
        return frame;
    }
}

int OpenRawCanSocket(const std::string& interface) {
    // The name and its terminator must fit the IFNAMSIZ bytes of ifr_name, which the memcpy below
    // fills, terminator included.
    if (interface.empty() || interface.size() >= IFNAMSIZ) {
        throw ChannelError("no CAN interface is called '" + interface + "'");
    }
    const int socket = ::socket(PF_CAN, SOCK_RAW | SOCK_CLOEXEC, CAN_RAW);
    const auto fail = [&] {
        // errno is saved before close, which may change it.
        const int error = errno;
        if (socket >= 0) {
            ::close(socket);
        }
        throw ChannelError("cannot open the CAN interface " + interface + ": " +
                           SystemReason(error));
    };
    if (socket < 0) {
        fail();
    }
    ifreq request{};
    std::memcpy(request.ifr_name, interface.c_str(), interface.size() + 1);
    // The interface name is turned into its index, which the bind needs.
    if (::ioctl(socket, SIOCGIFINDEX, &request) != 0) {
        fail();
    }
    sockaddr_can address{};
    address.can_family = AF_CAN;
    address.can_ifindex = request.ifr_ifindex;
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        fail();
    }
    return socket;
}

std::unique_ptr<CanChannel> OpenSocketCanChannel(const std::string& interface) {
    return std::make_unique<SocketCanChannel>(OpenRawCanSocket(interface), interface);
}

} // namespace tessarel::can
