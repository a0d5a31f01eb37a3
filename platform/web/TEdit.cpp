#include "platform/TEdit.h"

#include "platform/TApplication.h"
#include "platform/web/Native.h"

using emscripten::val;

namespace {

// Whether the focus that goes leaves the field: for another control, another part of
// the page or none of it (a click on the page's background). Not when the page itself
// loses the focus (another window or tab, after which the field has it again) or a
// dialog of the page's own opens.
bool LeavesField(const val& event) {
    const val next = event["relatedTarget"];
    if (next.isNull()) {
        return Document().call<bool>("hasFocus");
    }
    return next.call<val>("closest", val("dialog")).isNull();
}

struct NativeEdit : TControl::Impl {
    NativeEdit(const TWinControl* parent) : Impl(CreateElement(parent, "input", "edit")) {
        element.set("type", val("text"));
        element.set("spellcheck", val(false));
        element.call<void>("setAttribute", val("autocomplete"), val("off"));
    }

    // OnExit whenever the field is left, so that no text stands beside a result it did
    // not give, on the screen or on paper; the browser's own print runs it first for
    // the field that has the focus. The browser moves the focus on the press of a
    // click, before the click itself.
    bool OnEvent(TControl& control, std::string_view type, const val& event) override {
        auto& edit = static_cast<TEdit&>(control);
        const bool exits = type == "focusout" ? LeavesField(event) : edit.Focused();
        if (exits && edit.OnExit) {
            RunHandler([&] { edit.OnExit(&edit); });
        }
        return false;
    }
};

// What names the field for assistive technology: its label's text.
String NameOf(const TEdit& edit) {
    const val label = Document().call<val>(
        "getElementById", ElementOf(edit).call<val>("getAttribute", val("aria-labelledby")));
    return label.isNull() ? String() : TextOf(label["textContent"]);
}

} // namespace

TEdit::TEdit(TWinControl* parent) : TWinControl(parent, std::make_unique<NativeEdit>(parent)) {
    Listen(*this, "focusout");
    Listen(*this, val::global("window"), "beforeprint");
}

String TEdit::Text() const {
    return TextOf(ElementOf(*this)["value"]);
}

// A text the program puts in place of the user's in a field on the screen (a refused
// value's substitute) is said, since it is not typed where the user looks.
void TEdit::SetText(const String& text) {
    const String before = Text();
    ElementOf(*this).set("value", JsText(text));
    if (text != before && Visible()) {
        Announce(NameOf(*this) + u": " + before +
                 (PageIsGerman() ? u" ersetzt durch " : u" replaced by ") + text);
    }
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
