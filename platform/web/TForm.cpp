#include "platform/TForm.h"

#include "platform/Exception.h"
#include "platform/PrintRules.h"
#include "platform/TApplication.h"
#include "platform/TabOrder.h"
#include "platform/web/Native.h"
#include "platform/web/Picture.h"

#include <vector>

using emscripten::val;

namespace {

bool TakesTab(const TWinControl& control) {
    return control.TabStop() && control.Visible() &&
           !control.Native().FocusElement()["disabled"].as<bool>();
}

// The window: a title bar with the caption above the client area the controls are
// placed on. The page's side scales it down as a whole where the page is narrower.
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
        if (type != "keydown" || event["key"].as<std::string>() != "Tab" ||
            event["ctrlKey"].as<bool>() || event["altKey"].as<bool>() ||
            event["metaKey"].as<bool>()) {
            return false;
        }
        MoveFocusAlongTabChain(tabChain, ControlOf(Document()["activeElement"]),
                               !event["shiftKey"].as<bool>(), TakesTab);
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
// the client area alone on one page at 96 pixels to the inch.
void TForm::Print() {
    if (!val::module_property("printPage")().as<bool>()) {
        throw Exception(print_rules::kCannotStart);
    }
}
