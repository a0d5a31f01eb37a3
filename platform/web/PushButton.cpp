/*
 * The button's element holds a hidden image ahead of a text span, and its clicks become the
 * control's OnClick.
 */
#include "platform/web/PushButton.h"

#include "platform/TApplication.h"
#include "platform/TButton.h"

using emscripten::val;

NativePushButton::NativePushButton(const TWinControl* parent)
    : Impl(CreateElement(parent, "button", "button")) {
    // This gives the button no submit action of the browser's own.
    element.set("type", val("button"));
    glyph = Document().call<val>("createElement", val("img"));
    glyph.set("alt", val(""));
    // It stays hidden until a picture is set (see TBitBtn::SetGlyph).
    glyph.set("hidden", val(true));
    element.call<void>("appendChild", glyph);
    caption = Document().call<val>("createElement", val("span"));
    element.call<void>("appendChild", caption);
}

bool NativePushButton::OnEvent(TControl& control, std::string_view type, const val& /*event*/) {
    auto& button = static_cast<TButton&>(control);
    if (type == "click" && button.OnClick) {
        RunHandler([&] { button.OnClick(&button); });
    }
    return false;
}
