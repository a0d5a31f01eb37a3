/*
 * WriteInteger only appends to values_ in call order, and UpdateFile hands them all to
 * UpdateIniFile at once. values_ is never cleared, so every later UpdateFile writes them all
 * again.
 */
#include "settings/TMemIniFile.h"

#include "settings/EIniFileException.h"
#include "settings/TIniFile.h"

#include <utility>

TMemIniFile::TMemIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

void TMemIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    values_.push_back({std::string(section), std::string(key), std::to_string(value)});
}

void TMemIniFile::UpdateFile() {
    if (!tessarel::UpdateIniFile(fileName_, values_, TIniFile::kSettingsFileLimit)) {
        throw IniFileNotWritten(fileName_);
    }
}
