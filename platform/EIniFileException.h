#pragma once

#include <stdexcept>
#include <string>

// The settings file could not be written. Plain C++ so that the settings file code
// stays free of the window toolkit; what() holds the text for the error box.
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const std::string& message) : std::runtime_error(message) {}
};
