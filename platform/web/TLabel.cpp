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

// The label takes the size of its text. A value's (a label with a description) new
// text on the screen is said with what it is; the other labels change only with the
// language, which the language box says itself.
void TLabel::SetCaption(const String& caption) {
    Impl& native = Native();
    const String before = Caption();
    native.element.set("textContent", JsText(caption));
    const val description = native.element.call<val>("getAttribute", val("aria-description"));
    if (caption != before && !description.isNull() && Visible()) {
        Announce(TextOf(description) + u" " + caption);
    }
    native.width = -1;
    native.height = -1;
    native.element["style"].set("width", val(""));
    native.element["style"].set("height", val(""));
}

// The field's accessible name is the label's text, also after a change of language;
// the field keeps clear of the label's text, however wide the reader's spacing makes it.
void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    if (control) {
        const val field = control->Native().FocusElement();
        field.call<void>("setAttribute", val("aria-labelledby"), val(ElementId(*this)));
        val::module_property("keepBesideLabel")(ElementOf(*this), field);
    }
}

void TLabel::SetDescription(const String& description) {
    ElementOf(*this).call<void>("setAttribute", val("aria-description"), JsText(description));
}
