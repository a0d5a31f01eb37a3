#include "platform/web/Native.h"

using emscripten::val;

namespace {

void Place(const TControl::Impl& native) {
    val style = native.element["style"];
    style.set("left", val(std::to_string(native.left) + "px"));
    style.set("top", val(std::to_string(native.top) + "px"));
    if (native.width >= 0) {
        style.set("width", val(std::to_string(native.width) + "px"));
    }
    if (native.height >= 0) {
        style.set("height", val(std::to_string(native.height) + "px"));
    }
}

} // namespace

TControl::TControl(TWinControl* parent, std::unique_ptr<Impl> impl)
    : TComponent(parent), parent_(parent), impl_(std::move(impl)) {
    RegisterControl(*this);
}

// The children go before the element they sit on; no event reaches a control that is
// going.
TControl::~TControl() {
    UnregisterControl(*this);
    DestroyComponents();
}

// The designer name on the element, where tests and style sheets find the control.
void TControl::SetName(std::string name) {
    impl_->element.call<void>("setAttribute", val("data-name"), val(name));
    TComponent::SetName(std::move(name));
}

int TControl::Left() const {
    return impl_->left;
}

int TControl::Top() const {
    return impl_->top;
}

int TControl::Width() const {
    return impl_->width >= 0 ? impl_->width : impl_->element["offsetWidth"].as<int>();
}

int TControl::Height() const {
    return impl_->height >= 0 ? impl_->height : impl_->element["offsetHeight"].as<int>();
}

void TControl::SetLeft(int left) {
    impl_->left = left;
    Place(*impl_);
}

void TControl::SetTop(int top) {
    impl_->top = top;
    Place(*impl_);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    impl_->left = left;
    impl_->top = top;
    impl_->width = width;
    impl_->height = height;
    Place(*impl_);
    impl_->OnResized(*this);
}

// Children without a font of their own follow the change.
void TControl::SetFont(const TFont& font) {
    font_ = font;
    ForEachShowingFont([](TControl& control) {
        ApplyFont(control.impl_->element, control.Font());
        control.impl_->OnResized(control);
    });
}

bool TControl::Visible() const {
    return impl_->element.call<bool>("checkVisibility");
}

bool TWinControl::TabStop() const {
    return Native().tabStop;
}

// Passed over by Tab, the browser's too; a click still gives it the focus.
void TWinControl::SetTabStop(bool tabStop) {
    Native().tabStop = tabStop;
    Native().FocusElement().set("tabIndex", val(tabStop ? 0 : -1));
}

bool TWinControl::Focused() const {
    return Document()["activeElement"].strictlyEquals(Native().FocusElement());
}

void TWinControl::SetFocus() {
    Native().FocusElement().call<void>("focus");
}
