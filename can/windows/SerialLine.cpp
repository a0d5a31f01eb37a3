#include "can/SerialLine.h"

#include "can/CanChannel.h"
#include "encoding/WidePath.h"
#include "files/windows/FileHandle.h"
#include "files/windows/SystemReason.h"

#include <algorithm>
#include <cctype>
#include <windows.h>

namespace tessarel::can {
namespace {

// COM1 to COM9 open by their plain names too, COM10 and above only through \\.\; the
// device namespace form works for all of them.
std::string DeviceName(const std::string& port) {
    if (port.rfind("\\\\.\\", 0) == 0) {
        return port;
    }
    return "\\\\.\\" + port;
}

// Windows refuses a second open of a port that is held without sharing; Wine does not.
// A named mutex for the port keeps a second copy of this program off it there too, as
// the lock on the terminal does on Linux.
HANDLE ClaimPort(const std::string& port) {
    std::string name = "Global\\tessarel-signature serial port ";
    const std::string plain = port.rfind("\\\\.\\", 0) == 0 ? port.substr(4) : port;
    for (const char c : plain) {
        name += c == '\\' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const auto wide = WidePath(name);
    const HANDLE mutex = wide ? ::CreateMutexW(nullptr, FALSE, wide->c_str()) : nullptr;
    if (mutex == nullptr) {
        throw ChannelError("cannot open " + port + ": " + SystemReason(::GetLastError()));
    }
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        throw ChannelError(port + " is in use by another program");
    }
    return mutex;
}

// No sharing: while this program has the port, no other opens it.
HANDLE OpenPort(const std::string& port) {
    const auto name = WidePath(DeviceName(port));
    if (!name) {
        throw ChannelError("cannot open " + port + ": the name is not UTF-8");
    }
    const HANDLE handle = ::CreateFileW(name->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
            throw ChannelError(port + " is in use by another program");
        }
        throw ChannelError("cannot open " + port + ": " + SystemReason(error));
    }
    return handle;
}

class WindowsSerialLine final : public SerialLine {
public:
    explicit WindowsSerialLine(std::string port)
        : claim_(ClaimPort(port)), handle_(OpenPort(port)), port_(std::move(port)) {}

    void SetUp(std::uint32_t speed) {
        if (::GetFileType(handle_.Get()) != FILE_TYPE_CHAR) {
            throw ChannelError(port_ + " is not a serial port");
        }
        DCB settings{};
        settings.DCBlength = sizeof settings;
        if (!::GetCommState(handle_.Get(), &settings)) {
            throw ChannelError(port_ + " is not a serial port: " + SystemReason(::GetLastError()));
        }
        settings.BaudRate = speed;
        settings.ByteSize = 8;
        settings.Parity = NOPARITY;
        settings.StopBits = ONESTOPBIT;
        settings.fBinary = TRUE;
        settings.fParity = FALSE;
        settings.fOutxCtsFlow = FALSE;
        settings.fOutxDsrFlow = FALSE;
        settings.fDtrControl = DTR_CONTROL_ENABLE;
        settings.fRtsControl = RTS_CONTROL_ENABLE;
        settings.fDsrSensitivity = FALSE;
        settings.fOutX = FALSE;
        settings.fInX = FALSE;
        settings.fNull = FALSE;
        settings.fAbortOnError = FALSE;
        if (!::SetCommState(handle_.Get(), &settings)) {
            throw ChannelError("cannot set up " + port_ + ": " + SystemReason(::GetLastError()));
        }
        // What an earlier program left unread is no answer to this one.
        ::PurgeComm(handle_.Get(), PURGE_RXCLEAR | PURGE_TXCLEAR);
    }

    void Write(std::string_view bytes) override {
        SetTimeouts(0);
        while (!bytes.empty()) {
            DWORD written = 0;
            if (!::WriteFile(handle_.Get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                             &written, nullptr)) {
                throw ChannelError("cannot write to " + port_ + ": " +
                                   SystemReason(::GetLastError()));
            }
            if (written == 0) {
                throw ChannelError("cannot write to " + port_ + ": the line takes no data");
            }
            bytes.remove_prefix(written);
        }
    }

    std::size_t Read(char* buffer, std::size_t size, std::chrono::milliseconds timeout) override {
        SetTimeouts(timeout.count());
        DWORD got = 0;
        if (!::ReadFile(handle_.Get(), buffer, static_cast<DWORD>(size), &got, nullptr)) {
            throw ChannelError("cannot read from " + port_ + ": " + SystemReason(::GetLastError()));
        }
        return got;
    }

private:
    static constexpr DWORD kWriteTimeoutMs = 1000;
    // An answer's bytes come back to back; a pause this long ends the read.
    static constexpr DWORD kByteGapMs = 2;

    // A read returns as soon as a byte is there, or after readMs with none.
    void SetTimeouts(long long readMs) {
        const DWORD wait = static_cast<DWORD>(std::clamp<long long>(readMs, 1, MAXDWORD - 1));
        if (wait == readTimeout_) {
            return;
        }
        COMMTIMEOUTS timeouts{};
        timeouts.ReadIntervalTimeout = kByteGapMs;
        timeouts.ReadTotalTimeoutMultiplier = 0;
        timeouts.ReadTotalTimeoutConstant = wait;
        timeouts.WriteTotalTimeoutConstant = kWriteTimeoutMs;
        if (!::SetCommTimeouts(handle_.Get(), &timeouts)) {
            throw ChannelError("cannot set up " + port_ + ": " + SystemReason(::GetLastError()));
        }
        readTimeout_ = wait;
    }

    FileHandle claim_; // released after the port is closed
    FileHandle handle_;
    std::string port_;
    DWORD readTimeout_ = 0;
};

} // namespace

std::unique_ptr<SerialLine> OpenSerialLine(const std::string& port, std::uint32_t speed) {
    auto line = std::make_unique<WindowsSerialLine>(port);
    line->SetUp(speed);
    return line;
}

} // namespace tessarel::can
