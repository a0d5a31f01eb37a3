#include "platform/TEdit.h"

#include "platform/TApplication.h"
#include "platform/web/Native.h"

using emscripten::val;

namespace {

struct NativeEdit : TControl::Impl {
    NativeEdit(const TWinControl* parent) : Impl(CreateElement(parent, "input", "edit")) {
        element.set("type", val("text"));
        element.set("spellcheck", val(false));
        element.call<void>("setAttribute", val("autocomplete"), val("off"));
    }

    // OnExit when the focus goes to another control of the same window: not when the
    // page loses the focus or a dialog of its own opens. The browser moves the focus
    // on the press of a click, before the click itself.
    bool OnEvent(TControl& control, std::string_view type, const val& event) override {
        auto& edit = static_cast<TEdit&>(control);
        const TControl* next = ControlOf(event["relatedTarget"]);
        if (type == "focusout" && next && next != &control && edit.OnExit) {
            RunHandler([&] { edit.OnExit(&edit); });
        }
        return false;
    }
};

} // namespace

TEdit::TEdit(TWinControl* parent) : TWinControl(parent, std::make_unique<NativeEdit>(parent)) {
    Listen(*this, "focusout");
}

String TEdit::Text() const {
    return TextOf(ElementOf(*this)["value"]);
}

void TEdit::SetText(const String& text) {
    ElementOf(*this).set("value", JsText(text));
}

bool TEdit::ReadOnly() const {
    return ElementOf(*this)["readOnly"].as<bool>();
}

void TEdit::SetReadOnly(bool readOnly) {
    ElementOf(*this).set("readOnly", val(readOnly));
}

void TEdit::SetColor(TColor color) {
    ElementOf(*this)["style"].set("backgroundColor", val(CssColor(color)));
}

void TEdit::SelectAll() {
    ElementOf(*this).call<void>("select");
}
