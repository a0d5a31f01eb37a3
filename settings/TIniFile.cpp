#include "settings/TIniFile.h"

#include "files/FileRead.h"
#include "files/FileReplace.h"
#include "ini/IniInteger.h"
#include "ini/IniText.h"
#include "settings/EIniFileException.h"

#include <optional>
#include <utility>

using tessarel::FileRead;

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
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
    const FileRead file = tessarel::ReadWholeFile(fileName_, kSettingsFileLimit);
    // A file that is there but cannot be read must not be replaced by one holding
    // nothing but this key.
    if (file.outcome == FileRead::Outcome::Unusable ||
        !tessarel::ReplaceFileContents(
            fileName_, tessarel::SetIniValue(file.bytes, section, key, std::to_string(value)))) {
        throw EIniFileException("In " + fileName_ + " kann nicht geschrieben werden");
    }
}
