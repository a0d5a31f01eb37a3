#pragma once

#include <stdexcept>
#include <string>

// The settings file could not be written. A standard exception: one escaping a handler
// or the program's start reaches the error box with its message, as any other does.
class EIniFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The settings file's error for a file that could not be written.
inline EIniFileException IniFileNotWritten(const std::string& fileName) {
    return EIniFileException("In " + fileName + " kann nicht geschrieben werden");
}
