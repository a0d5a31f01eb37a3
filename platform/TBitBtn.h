#pragma once

#include "platform/TButton.h"

#include <string_view>

// A push button with a picture. The glyph holds the normal and the disabled image
// side by side; its bottom-left pixel's colour is drawn transparent.
class TBitBtn : public TButton {
public:
    explicit TBitBtn(TWinControl* parent);

    // picture names a resource (see TImage.h).
    void SetGlyph(std::string_view picture, int numGlyphs);
};
