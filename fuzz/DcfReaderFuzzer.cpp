// The device configuration file reader on arbitrary file contents: nothing may crash,
// and a configuration without findings signs into a file that checks clean and that a
// second signing leaves as it is.
#include "dcf/DcfCheck.h"
#include "dcf/DcfSign.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte picks a command-line node ID, or none.
    const std::optional<std::int64_t> nodeId =
        data[0] <= tessarel::check::kHighestNodeId && data[0] >= tessarel::check::kLowestNodeId
            ? std::optional<std::int64_t>(data[0])
            : std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const tessarel::check::ConfigurationCheck check = tessarel::dcf::CheckDcf(text, nodeId);
    if (!check.findings.empty()) {
        return 0;
    }
    const std::string signedText = tessarel::dcf::SignDcf(text, check);
    const tessarel::check::ConfigurationCheck again = tessarel::dcf::CheckDcf(signedText, nodeId);
    Check(again.Clean());
    Check(tessarel::dcf::SignDcf(signedText, again) == signedText);
    return 0;
}
