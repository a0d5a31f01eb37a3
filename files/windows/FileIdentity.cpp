/*
 * Builds a file's identity from the information the system keeps for an open handle, joining each
 * pair of 32-bit halves and splitting the write time into seconds and nanoseconds.
 */
#include "files/windows/FileIdentity.h"

namespace tessarel {
namespace {

std::uint64_t Joined(DWORD high, DWORD low) {
    // High 1 and low 2 give 4294967298.
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

} // namespace

std::optional<FileIdentity> IdentityOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file, &information)) {
        return std::nullopt;
    }
    // The write time counts 100 ns steps.
    const std::uint64_t written = Joined(information.ftLastWriteTime.dwHighDateTime,
                                         information.ftLastWriteTime.dwLowDateTime);
    // A write time of 25000000 steps gives 2 seconds and 5000000 × 100 = 500000000 ns.
    return FileIdentity{information.dwVolumeSerialNumber,
                        Joined(information.nFileIndexHigh, information.nFileIndexLow),
                        Joined(information.nFileSizeHigh, information.nFileSizeLow),
                        static_cast<std::int64_t>(written / 10000000),
                        static_cast<std::int64_t>(written % 10000000 * 100)};
}

} // namespace tessarel
