#include "platform/TForm.h"

#include "platform/Exception.h"
#include "platform/PrintRules.h"
#include "platform/TApplication.h"
#include "platform/TabOrder.h"
#include "platform/web/Native.h"
#include "platform/web/Picture.h"

#include <algorithm>
#include <vector>

using emscripten::val;

namespace {

bool TakesTab(const TWinControl& control) {
    return control.TabStop() && control.Visible() &&
           !control.Native().FocusElement()["disabled"].as<bool>();
}

// The control Tab reaches last in the chain going that way, nullptr for none.
const TWinControl* LastTabStop(std::span<TWinControl* const> chain, bool forward) {
    const auto last = [](auto begin, auto end) -> const TWinControl* {
        const auto found =
            std::find_if(begin, end, [](TWinControl* control) { return TakesTab(*control); });
        return found == end ? nullptr : *found;
    };
    return forward ? last(chain.rbegin(), chain.rend()) : last(chain.begin(), chain.end());
}

// A click on a spot that takes no focus (the window's background, a label, a frame,
// the title) leaves the focus where it is, as a desktop window does.
bool TakesFocus(const val& target) {
    return !target.call<val>("closest", val("input, select, textarea, button, [tabindex]"))
                .isNull();
}

// The window: a title bar with the caption above the client area the controls are
// placed on. Tab goes along the window's own order inside it and, from either end,
// out of it into the rest of the page; coming in by Tab, the focus goes to that end.
struct NativeForm : TControl::Impl {
    NativeForm() : Impl(CreateElement(nullptr, "div", "tessarel-window")) {
        titleBar = Document().call<val>("createElement", val("div"));
        titleBar.set("className", val("title-bar"));
        element.call<void>("appendChild", titleBar);
        client = Document().call<val>("createElement", val("div"));
        client.set("className", val("client"));
        element.call<void>("appendChild", client);
    }

    val ChildArea() const override { return client; }

    bool OnEvent(TControl& control, std::string_view type, const val& event) override {
        auto& form = static_cast<TForm&>(control);
        if (type == "pagehide") {
            form.Close();
            return false;
        }
        if (type == "mousedown") {
            return !TakesFocus(event["target"]);
        }
        if (type == "focusin") {
            const std::string direction = val::module_property("tabDirection")().as<std::string>();
            const val from = event["relatedTarget"];
            if (!direction.empty() && (from.isNull() || !element.call<bool>("contains", from))) {
                MoveFocusAlongTabChain(tabChain, nullptr, direction == "forward", TakesTab);
            }
            return false;
        }
        if (type != "keydown" || event["key"].as<std::string>() != "Tab" ||
            event["ctrlKey"].as<bool>() || event["altKey"].as<bool>() ||
            event["metaKey"].as<bool>()) {
            return false;
        }
        const bool forward = !event["shiftKey"].as<bool>();
        const TControl* focused = ControlOf(Document()["activeElement"]);
        if (focused && focused == LastTabStop(tabChain, forward)) {
            val::module_property("tabOutOfWindow")(element);
            return false;
        }
        MoveFocusAlongTabChain(tabChain, focused, forward, TakesTab);
        return true;
    }

    void Size() {
        client["style"].set("width", val(std::to_string(clientWidth) + "px"));
        client["style"].set("height", val(std::to_string(clientHeight) + "px"));
    }

    val titleBar = val::undefined();
    val client = val::undefined();
    int clientWidth = 0;
    int clientHeight = 0;
    std::vector<TWinControl*> tabChain;
};

NativeForm& FormImpl(const TForm& form) {
    return static_cast<NativeForm&>(form.Native());
}

} // namespace

// The class name is a Windows matter.
TForm::TForm(TApplication* /*owner: the application keeps the form, see CreateForm*/,
             std::string_view /*className*/)
    : TWinControl(nullptr, std::make_unique<NativeForm>()) {
    Listen(*this, "keydown");
    Listen(*this, "mousedown");
    Listen(*this, "focusin");
    Listen(*this, val::global("window"), "pagehide");
    Hide();
}

TForm::~TForm() = default;

void TForm::SetClientSize(int width, int height) {
    FormImpl(*this).clientWidth = width;
    FormImpl(*this).clientHeight = height;
    FormImpl(*this).Size();
}

// The page's frame has no buttons of the window's own.
void TForm::SetBorderIcons(int /*icons*/) {}

String TForm::Caption() const {
    return TextOf(FormImpl(*this).titleBar["textContent"]);
}

void TForm::SetCaption(const String& caption) {
    FormImpl(*this).titleBar.set("textContent", JsText(caption));
    Document().set("title", JsText(caption));
}

void TForm::SetColor(TColor color) {
    FormImpl(*this).client["style"].set("backgroundColor", val(CssColor(color)));
}

// The page's icon.
void TForm::SetIcon(std::string_view picture) {
    val link = Document().call<val>("querySelector", val("link[rel=icon]"));
    if (link.isNull()) {
        link = Document().call<val>("createElement", val("link"));
        link.set("rel", val("icon"));
        Document()["head"].call<void>("appendChild", link);
    }
    link.set("href", PictureUrl(picture));
}

// Only a window shown has a size to fit to the page.
void TForm::Show() {
    Native().element.set("hidden", val(false));
    val::module_property("fitWindow")(Native().element);
}

void TForm::Hide() {
    Native().element.set("hidden", val(true));
}

// A page is closed by leaving it: what OnClose decides cannot keep it open.
void TForm::Close() {
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) {
        RunHandler([&] { OnClose(this, action); });
    }
}

void TForm::SetTabChain(std::span<TWinControl* const> chain) {
    FormImpl(*this).tabChain.assign(chain.begin(), chain.end());
}

// The browser's print dialog chooses the printer; the page's print style sheet puts
// the client area alone on one page at 96 pixels to the inch. The page says the
// refusal in its own language.
void TForm::Print() {
    if (!val::module_property("printPage")().as<bool>()) {
        throw Exception(PageIsGerman() ? print_rules::kCannotStart : "The print cannot start.");
    }
}
