/*
 * Reads and writes integers in the settings file. Reads load the file once and keep its text in
 * the object, while each write goes straight to the file through UpdateIniFile.
 */
#include "settings/TIniFile.h"

#include "files/FileRead.h"
#include "ini/IniInteger.h"
#include "ini/IniText.h"
#include "settings/EIniFileException.h"
#include "settings/IniFileUpdate.h"

#include <optional>
#include <utility>

using tessarel::FileRead;

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
    // Only the Read outcome keeps text; read_ is set either way, so a file that failed once is not
    // tried again and every later call returns defaultValue.
    if (!read_) {
        FileRead file = tessarel::ReadWholeFile(fileName_, kSettingsFileLimit);
        if (file.outcome == FileRead::Outcome::Read) {
            text_ = std::move(file.bytes);
        }
        read_ = true;
    }
    if (!text_) {
        return defaultValue;
    }
    const std::optional<std::string_view> text = tessarel::FindIniValue(*text_, section, key);
    const std::optional<std::int32_t> value =
        text ? tessarel::ParseIniInteger(*text) : std::nullopt;
    return value.value_or(defaultValue);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    const tessarel::IniFileValue written{std::string(section), std::string(key),
                                         std::to_string(value)};
    // The single value goes in as a one-element span; a false result becomes the exception.
    if (!tessarel::UpdateIniFile(fileName_, {&written, 1}, kSettingsFileLimit)) {
        throw IniFileNotWritten(fileName_);
    }
}
