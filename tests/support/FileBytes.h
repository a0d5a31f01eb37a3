#pragma once

#include <string>
#include <string_view>

namespace tessarel::testing {

// A test's own file access, independent of the code under test; throws on failure.
void WriteBytes(const std::string& file, std::string_view bytes);
std::string ReadBytes(const std::string& file);

} // namespace tessarel::testing
