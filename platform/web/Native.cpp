#include "platform/web/Native.h"

#include <cstdio>
#include <emscripten/bind.h>
#include <map>

using emscripten::val;

namespace {

val TopLevelArea();

// The controls by the number their element carries; an element of a control that is
// gone finds none.
std::map<int, TControl*>& Controls() {
    static std::map<int, TControl*> controls;
    return controls;
}

int& LastNumber() {
    static int number = 0;
    return number;
}

constexpr char kNumberAttribute[] = "data-control";

// An event of an element the page's side (Page.js) listens to for a control.
bool DispatchEvent(int number, std::string type, val event) {
    const auto found = Controls().find(number);
    if (found == Controls().end()) {
        return false;
    }
    TControl& control = *found->second;
    return control.Native().OnEvent(control, type, event);
}

EMSCRIPTEN_BINDINGS(tessarel_platform_web) {
    emscripten::function("dispatchControlEvent", &DispatchEvent);
}

int NumberOf(const TControl& control) {
    for (const auto& [number, known] : Controls()) {
        if (known == &control) {
            return number;
        }
    }
    return 0;
}

// A window goes into the page's area for windows, the page's body where it has none.
val TopLevelArea() {
    val area = Document().call<val>("querySelector", val(".window-area"));
    return area.isNull() ? Document()["body"] : area;
}

} // namespace

val Document() {
    return val::global("document");
}

bool PageIsGerman() {
    return Document()["documentElement"]["lang"].as<std::string>() == "de";
}

void Announce(const String& text) {
    val::module_property("announce")(JsText(text));
}

val JsText(const String& text) {
    return val(text.ToUtf8());
}

String TextOf(const val& text) {
    return String::FromUtf8(text.as<std::string>());
}

val ElementOf(const TControl& control) {
    return control.Native().element;
}

TControl* ControlOf(const val& element) {
    if (element.isNull() || element.isUndefined()) {
        return nullptr;
    }
    val owner = element.call<val>("closest", val("[data-control]"));
    if (owner.isNull()) {
        return nullptr;
    }
    const auto found =
        Controls().find(std::stoi(owner.call<std::string>("getAttribute", val(kNumberAttribute))));
    return found == Controls().end() ? nullptr : found->second;
}

val CreateElement(const TWinControl* parent, const char* tag, const char* className) {
    val element = Document().call<val>("createElement", val(tag));
    element.set("className", val(className));
    // A window goes before what the page has beside it.
    if (parent) {
        parent->Native().ChildArea().call<void>("appendChild", element);
    } else {
        TopLevelArea().call<void>("prepend", element);
    }
    return element;
}

void Listen(const TControl& control, const val& element, const char* type) {
    val::module_property("listenForControl")(element, val(type), val(NumberOf(control)));
}

void Listen(const TControl& control, const char* type) {
    Listen(control, control.Native().element, type);
}

std::string CssColor(TColor color) {
    const TColor resolved = ResolvedColor(color);
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", resolved.Red(), resolved.Green(),
                  resolved.Blue());
    return text;
}

// The system colours of the desktop's classic style.
TColor ResolvedColor(TColor color) {
    switch (color.SystemColor()) {
    case TSystemColor::ButtonFace:
        return TColor::Rgb(0xF0, 0xF0, 0xF0);
    case TSystemColor::Window:
        return TColor::Rgb(0xFF, 0xFF, 0xFF);
    case TSystemColor::None:
        break;
    }
    return color;
}

// Metric-compatible families stand in where the layout's font is not installed.
void ApplyFont(const val& element, const TFont& font) {
    val style = element["style"];
    std::string family = "\"" + std::string(font.Name) + "\"";
    if (font.Name == "Arial") {
        family += ", \"Liberation Sans\", Arimo, Helvetica, sans-serif";
    } else {
        family += ", sans-serif";
    }
    style.set("fontFamily", val(family));
    // Negative: the character height in pixels.
    style.set("fontSize", val(std::to_string(font.Height < 0 ? -font.Height : font.Height) + "px"));
    style.set("fontWeight", val(font.Bold ? "bold" : "normal"));
    style.set("textDecoration", val(font.Underline ? "underline" : "none"));
    style.set("color", val(CssColor(font.Color)));
}

TControl::Impl::Impl(val native) : element(std::move(native)) {}

TControl::Impl::~Impl() {
    element.call<void>("remove");
}

bool TControl::Impl::OnEvent(TControl& /*control*/, std::string_view /*type*/,
                             const val& /*event*/) {
    return false;
}

// The number marks the element only once the control is whole.
void RegisterControl(TControl& control) {
    const int number = ++LastNumber();
    Controls()[number] = &control;
    control.Native().element.call<void>("setAttribute", val(kNumberAttribute),
                                        val(std::to_string(number)));
}

void UnregisterControl(const TControl& control) {
    std::erase_if(Controls(), [&](const auto& entry) { return entry.second == &control; });
}
