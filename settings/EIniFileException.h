#pragma once

#include "platform/Exception.h"

#include <string>
#include <utility>

// The settings file could not be written. A platform Exception, so that one escaping a
// handler reaches the error box with its message like any other platform error.
class EIniFileException : public Exception {
public:
    explicit EIniFileException(std::string message) : Exception(std::move(message)) {}
};

// The platform's error for a settings file that could not be written.
inline EIniFileException IniFileNotWritten(const std::string& fileName) {
    return EIniFileException("In " + fileName + " kann nicht geschrieben werden");
}
