#include "platform/TBitBtn.h"

#include "platform/web/Picture.h"
#include "platform/web/PushButton.h"

using emscripten::val;

TBitBtn::TBitBtn(TWinControl* parent)
    : TButton(parent, std::make_unique<NativePushButton>(parent)) {}

// The page's side cuts out the normal image and clears the glyph's transparent colour
// (its bottom-left pixel's).
void TBitBtn::SetGlyph(std::string_view picture, int numGlyphs) {
    val glyph = static_cast<NativePushButton&>(Native()).glyph;
    val url = PictureUrl(picture);
    glyph.set("hidden", val(url.as<std::string>().empty() || numGlyphs < 1));
    if (numGlyphs >= 1) {
        val::module_property("showGlyph")(glyph, url, val(numGlyphs));
    }
}
