/*
 * The group box is a div with the group role and a caption span that names it for assistive
 * technology.
 */
#include "platform/TGroupBox.h"

#include "platform/web/Native.h"

using emscripten::val;

namespace {

// A frame whose caption names the group of controls inside it.
struct NativeGroupBox : TControl::Impl {
    explicit NativeGroupBox(const TWinControl* parent)
        : Impl(CreateElement(parent, "div", "group-box")) {
        element.call<void>("setAttribute", val("role"), val("group"));
        caption = Document().call<val>("createElement", val("span"));
        caption.set("className", val("caption"));
        element.call<void>("appendChild", caption);
    }

    val caption = val::undefined();
};

NativeGroupBox& NativeOf(const TGroupBox& frame) {
    return static_cast<NativeGroupBox&>(frame.Native());
}

} // namespace

TGroupBox::TGroupBox(TWinControl* parent)
    : TWinControl(parent, std::make_unique<NativeGroupBox>(parent)) {
    // The id is "frame-" followed by the element's data-control attribute: 7 gives "frame-7". The
    // frame points at the caption, so its accessible name is the caption's text.
    const std::string id =
        "frame-" + ElementOf(*this).call<std::string>("getAttribute", val("data-control"));
    NativeOf(*this).caption.set("id", val(id));
    ElementOf(*this).call<void>("setAttribute", val("aria-labelledby"), val(id));
}

String TGroupBox::Caption() const {
    return TextOf(NativeOf(*this).caption["textContent"]);
}

// The frame's accessible name changes with it.
void TGroupBox::SetCaption(const String& caption) {
    NativeOf(*this).caption.set("textContent", JsText(caption));
}
