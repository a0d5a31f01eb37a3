#pragma once

#include <string>

namespace tessarel::cli {

// The text --help prints, from the command and option tables and the pages.
const std::string& UsageText();

} // namespace tessarel::cli
