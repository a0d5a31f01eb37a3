#pragma once

#include "settings/IniFileUpdate.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The writes of one handler kept in memory and put into the settings file together by
// UpdateFile: one read and one replace for all of them, so two copies closing at once
// each leave their values whole. The text is that of as many TIniFile writes in the same
// order. Nothing reaches the file but through UpdateFile; the destructor writes nothing.
class TMemIniFile {
public:
    // Does not touch the file.
    explicit TMemIniFile(std::string fileName);

    // Keeps value, as plain decimal, for the key.
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

    // Writes every value kept into the file, creating the file, the section or the key as
    // needed; every other line stays as it is. Throws EIniFileException, with the file as
    // it was, when the file cannot be read or written (see TIniFile::WriteInteger); the
    // values stay kept for another try.
    void UpdateFile();

private:
    std::string fileName_;
    std::vector<tessarel::IniFileValue> values_;
};
