/*
 * Backs TButton with a native push button: the caption is the window's text, and a click reaches
 * OnClick through PressButton.
 */
#include "platform/TButton.h"

#include "platform/TApplication.h"
#include "platform/win32/PushButton.h"

void PressButton(TButton& button) {
    if (button.OnClick) {
        RunHandler([&] { button.OnClick(&button); });
    }
}

TButton::TButton(TWinControl* parent) : TWinControl(parent, MakePushButton(parent, kButtonClass)) {}

TButton::TButton(TWinControl* parent, std::unique_ptr<Impl> impl)
    : TWinControl(parent, std::move(impl)) {}

String TButton::Caption() const {
    return WindowText(NativeWindow(*this));
}

void TButton::SetCaption(const String& caption) {
    SetNativeText(NativeWindow(*this), caption);
    // The backend draws the button itself, so the new caption shows only after a repaint.
    InvalidateRect(NativeWindow(*this), nullptr, TRUE);
}
