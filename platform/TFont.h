#pragma once

#include "platform/TColor.h"

#include <string_view>

// A font as the layout gives it: Height is negative for a character height in
// pixels, as the original platform counts it.
struct TFont {
    std::string_view Name;
    int Height = 0;
    bool Bold = false;
    bool Underline = false;
    TColor Color = clNavy;
};
