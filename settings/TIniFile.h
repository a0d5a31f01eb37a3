#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The settings file as a Windows profile file (layout in IniText.h). The reads of one
// object read the file once, at the first; every write reads it anew and lands in the
// file at once (TMemIniFile puts several writes in at once). A file above
// kSettingsFileLimit counts as one that cannot be read.
class TIniFile {
public:
    // Does not touch the file.
    explicit TIniFile(std::string fileName);

    // The integer under the key (see IniInteger.h), or defaultValue when the file, the
    // section or the key is missing, the file cannot be read, or the value is not an
    // integer that fits in 32 bits. Never fails, never creates the file.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;

    // Stores value as plain decimal under the key, creating the file, the section or the
    // key as needed; every other line stays as it is. Throws EIniFileException, with the
    // file as it was, when the file cannot be read or written (see FileReplace.h).
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

    // A settings file holds a few short lines; a larger one is no settings file.
    static constexpr std::uint64_t kSettingsFileLimit = 1 << 20;

private:
    std::string fileName_;
    mutable bool read_ = false;               // by the first read
    mutable std::optional<std::string> text_; // what it read, when the file could be read
};
