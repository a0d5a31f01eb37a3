#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessarel::testing {

// A fresh folder for one test, removed with all it holds at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void WriteBytes(const std::string& file, std::string_view bytes);
std::string ReadBytes(const std::string& file);

} // namespace tessarel::testing
