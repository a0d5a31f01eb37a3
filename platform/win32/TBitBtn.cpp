#include "platform/TBitBtn.h"

#include "platform/win32/Picture.h"
#include "platform/win32/PushButton.h"

#include <cstdint>

namespace {

// The colour of the bottom-left pixel is the glyph's transparent colour: every pixel of
// it becomes fully transparent.
void ClearColourOfBottomLeftPixel(HBITMAP glyph) {
    DIBSECTION section{};
    GetObjectW(glyph, sizeof section, &section);
    auto* pixels = static_cast<std::uint32_t*>(section.dsBm.bmBits);
    const SIZE size = BitmapSize(glyph);
    const std::size_t count = static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy);
    if (!pixels || count == 0) {
        return;
    }
    // Top row first: the bottom row is the last.
    const std::uint32_t transparent = pixels[count - static_cast<std::size_t>(size.cx)] & 0xFFFFFF;
    for (std::size_t i = 0; i < count; ++i) {
        if ((pixels[i] & 0xFFFFFF) == transparent) {
            pixels[i] = 0;
        }
    }
}

} // namespace

TBitBtn::TBitBtn(TWinControl* parent) : TButton(parent, MakePushButton(parent, kBitBtnClass)) {}

void TBitBtn::SetGlyph(std::string_view picture, int numGlyphs) {
    auto& button = static_cast<NativePushButton&>(Native());
    if (button.glyph) {
        DeleteObject(button.glyph);
        button.glyph = nullptr;
    }
    HBITMAP glyph = ReadPicture(picture);
    if (glyph && numGlyphs >= 1) {
        ClearColourOfBottomLeftPixel(glyph);
        button.glyph = glyph;
        button.glyphCount = numGlyphs;
    } else if (glyph) {
        DeleteObject(glyph);
    }
    InvalidateRect(button.window, nullptr, TRUE);
}
