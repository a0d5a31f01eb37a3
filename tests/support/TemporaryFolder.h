#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessarel::testing {

// A fresh folder for one test, removed with all it holds at the end, even where the
// test took permissions away.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace tessarel::testing
