#pragma once

#include <string>

namespace tessarel::cli {

// The text --help prints, from the command and option tables and the pages.
const std::string& UsageText();

// What tessarel-signature device alone prints: the device commands' part of it.
const std::string& DeviceUsageText();

} // namespace tessarel::cli
