#include "platform/TLabel.h"

#include "platform/web/Native.h"

using emscripten::val;

namespace {

// The label's element is named, so that the field it names can refer to it.
std::string ElementId(const TLabel& label) {
    return "label-" + ElementOf(label).call<std::string>("getAttribute", val("data-control"));
}

} // namespace

TLabel::TLabel(TWinControl* parent) : TControl(parent, MakeNative(parent, "span", "label")) {
    ElementOf(*this).set("id", val(ElementId(*this)));
}

String TLabel::Caption() const {
    return TextOf(ElementOf(*this)["textContent"]);
}

// The label takes the size of its text.
void TLabel::SetCaption(const String& caption) {
    Impl& native = Native();
    native.element.set("textContent", JsText(caption));
    native.width = -1;
    native.height = -1;
    native.element["style"].set("width", val(""));
    native.element["style"].set("height", val(""));
}

// The field's accessible name is the label's text, also after a change of language.
void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    if (control) {
        control->Native().FocusElement().call<void>("setAttribute", val("aria-labelledby"),
                                                    val(ElementId(*this)));
    }
}

void TLabel::SetDescription(const String& description) {
    ElementOf(*this).call<void>("setAttribute", val("aria-description"), JsText(description));
}
