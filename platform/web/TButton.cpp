/*
 * Gives TButton the page's push button and sends its clicks on. The caption lives in the button's
 * span, so the glyph beside it is untouched.
 */
#include "platform/TButton.h"

#include "platform/web/PushButton.h"

TButton::TButton(TWinControl* parent)
    : TButton(parent, std::make_unique<NativePushButton>(parent)) {}

TButton::TButton(TWinControl* parent, std::unique_ptr<Impl> impl)
    : TWinControl(parent, std::move(impl)) {
    Listen(*this, "click");
}

String TButton::Caption() const {
    return TextOf(static_cast<const NativePushButton&>(Native()).caption["textContent"]);
}

void TButton::SetCaption(const String& caption) {
    static_cast<NativePushButton&>(Native()).caption.set("textContent", JsText(caption));
}
