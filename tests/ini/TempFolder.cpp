/*
 * Gives each test its own folder, made by mkdtemp under the system temp directory, plus helpers
 * that write or read a file's exact bytes and throw on failure. Before remove_all runs, the
 * destructor gives the owner full rights on every folder so it can clear what tests locked down.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tessarel::testing {

TempFolder::TempFolder() {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string
    // whose data() is passed to it.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarel-ini-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // Tests take permissions away; give them back so that everything can go.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
        // Symlinked folders are skipped so that no rights change outside the temp folder, and each
        // error is ignored so the destructor never throws.
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::string& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file);
    }
}

std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace tessarel::testing
