#include "platform/TImage.h"

#include "platform/web/Native.h"
#include "platform/web/Picture.h"

using emscripten::val;

// The logo says nothing the window's texts do not: assistive technology passes over it.
TImage::TImage(TWinControl* parent) : TControl(parent, MakeNative(parent, "img", "image")) {
    ElementOf(*this).set("alt", val(""));
}

void TImage::SetPicture(std::string_view picture) {
    ElementOf(*this).set("src", PictureUrl(picture));
}
