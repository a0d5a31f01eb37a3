#include "platform/TMemo.h"

#include "platform/web/Native.h"

using emscripten::val;

// No label names a memo: what names its page or frame names it for assistive
// technology.
TMemo::TMemo(TWinControl* parent) : TWinControl(parent, MakeNative(parent, "textarea", "memo")) {
    ElementOf(*this).set("spellcheck", val(false));
    if (parent) {
        const val name = ElementOf(*parent).call<val>("getAttribute", val("aria-labelledby"));
        if (!name.isNull()) {
            ElementOf(*this).call<void>("setAttribute", val("aria-labelledby"), name);
        }
    }
}

// The browser's text area ends its lines with LF, as the layer's texts do.
String TMemo::Text() const {
    return TextOf(ElementOf(*this)["value"]);
}

void TMemo::SetText(const String& text) {
    ElementOf(*this).set("value", JsText(text));
}

void TMemo::SetColor(TColor color) {
    ElementOf(*this)["style"].set("backgroundColor", val(CssColor(color)));
}
