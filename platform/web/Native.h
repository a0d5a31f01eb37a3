#pragma once

// The browser backend's side of the layer: each control is one element of the page,
// placed at the layout's pixels inside its parent's. Only the backend's sources
// include this.
#include "platform/String.h"
#include "platform/TControl.h"

#include <emscripten/val.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct TControl::Impl {
    explicit Impl(emscripten::val element);
    virtual ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // What a kind of control does with an event of its element (see Listen). Returns
    // true when the browser's own handling of the event is to be cancelled.
    virtual bool OnEvent(TControl& control, std::string_view type, const emscripten::val& event);
    // The element that takes the focus for the control.
    virtual emscripten::val FocusElement() const { return element; }
    // The element the control's children are placed on.
    virtual emscripten::val ChildArea() const { return element; }
    // After the control's size or font changed.
    virtual void OnResized(TControl& /*control*/) {}

    emscripten::val element;
    // The layout's bounds; a width or height below 0: the element's own.
    int left = 0;
    int top = 0;
    int width = -1;
    int height = -1;
    bool tabStop = true;
};

// The element behind a control of the layer.
emscripten::val ElementOf(const TControl& control);
// The control an element belongs to, looking at its parents too; nullptr for none.
TControl* ControlOf(const emscripten::val& element);

// A new element of that tag on the parent's child area (the page's body for none).
emscripten::val CreateElement(const TWinControl* parent, const char* tag, const char* className);
template <class Kind = TControl::Impl>
std::unique_ptr<TControl::Impl> MakeNative(const TWinControl* parent, const char* tag,
                                           const char* className) {
    return std::make_unique<Kind>(CreateElement(parent, tag, className));
}

// Marks the element as control's, so that its events reach it; the mark goes with
// the control.
void RegisterControl(TControl& control);
void UnregisterControl(const TControl& control);

// Routes the events of that type on element to control's OnEvent; the control's
// constructor has marked the element as its own.
void Listen(const TControl& control, const emscripten::val& element, const char* type);
void Listen(const TControl& control, const char* type);

emscripten::val Document();
// The page keeps its language (its html element's lang), which follows the window's;
// what the backend says of its own is in German there and in English otherwise.
bool PageIsGerman();
// Says the text to assistive technology, after whatever else the same event says.
void Announce(const String& text);
emscripten::val JsText(const String& text);
String TextOf(const emscripten::val& text);

// The colour as CSS writes it.
std::string CssColor(TColor color);
// The font's family, size, weight, decoration and colour on the element.
void ApplyFont(const emscripten::val& element, const TFont& font);
