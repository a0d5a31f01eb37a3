#include "platform/TBitBtn.h"

#include "platform/win32/Picture.h"
#include "platform/win32/PushButton.h"

TBitBtn::TBitBtn(TWinControl* parent) : TButton(parent, MakePushButton(parent)) {}

void TBitBtn::SetGlyph(std::string_view picture, int numGlyphs) {
    auto& button = static_cast<NativePushButton&>(Native());
    if (button.glyph) {
        DeleteObject(button.glyph);
        button.glyph = nullptr;
    }
    HBITMAP glyph = ReadPicture(picture);
    if (glyph && numGlyphs >= 1) {
        // The bottom-left pixel's colour is the glyph's transparent colour.
        HDC source = CreateCompatibleDC(nullptr);
        HGDIOBJ held = SelectObject(source, glyph);
        button.transparent = GetPixel(source, 0, BitmapSize(glyph).cy - 1);
        SelectObject(source, held);
        DeleteDC(source);
        button.glyph = glyph;
        button.glyphCount = numGlyphs;
    } else if (glyph) {
        DeleteObject(glyph);
    }
    InvalidateRect(button.window, nullptr, TRUE);
}
