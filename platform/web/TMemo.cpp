#include "platform/TMemo.h"

#include "platform/web/Native.h"

using emscripten::val;

TMemo::TMemo(TWinControl* parent) : TWinControl(parent, MakeNative(parent, "textarea", "memo")) {
    ElementOf(*this).set("spellcheck", val(false));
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
