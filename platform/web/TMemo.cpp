#include "platform/TMemo.h"

#include "platform/web/Native.h"

using emscripten::val;

namespace {

// A memo whose box reaches below its page's edge ends there for the page, which clips
// it, so that its text, when it does not fit (a reader's own wider spacing), scrolls
// into sight rather than below the edge.
struct NativeMemo : TControl::Impl {
    using Impl::Impl;

    void OnResized(TControl& /*control*/) override {
        element["style"].set("maxHeight", val("calc(100% - " + std::to_string(top) + "px)"));
    }
};

} // namespace

// No label names a memo: what names its page or frame names it for assistive
// technology.
TMemo::TMemo(TWinControl* parent)
    : TWinControl(parent, MakeNative<NativeMemo>(parent, "textarea", "memo")) {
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
