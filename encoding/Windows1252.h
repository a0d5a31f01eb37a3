#pragma once

#include <string>
#include <string_view>

namespace tessarel {

// The program's texts are Windows-1252; they are decoded explicitly so that what
// the window shows never depends on the process locale. The five bytes that
// Windows-1252 leaves undefined map to the control code points of the same value,
// as the Windows conversion does.
std::u16string DecodeWindows1252(std::string_view text);

} // namespace tessarel
