#include "platform/TGroupBox.h"

#include "platform/win32/Native.h"

#include <uxtheme.h>

namespace {

struct NativeGroupBox : TControl::Impl {
    explicit NativeGroupBox(HWND window) : Impl(window) {
        // The classic frame, whose caption takes the font's colour; a visual style
        // draws the caption in its own.
        SetWindowTheme(window, L"", L"");
    }

    // The frame draws its lines and caption only: the inside is the parent's colour.
    bool OnMessage(TControl& control, UINT message, WPARAM wParam, LPARAM /*lParam*/,
                   LRESULT& result) override {
        if (message != WM_ERASEBKGND) {
            return false;
        }
        RECT area;
        GetClientRect(window, &area);
        FillBackground(reinterpret_cast<HDC>(wParam), area, control);
        result = TRUE;
        return true;
    }
};

} // namespace

TGroupBox::TGroupBox(TWinControl* parent)
    : TWinControl(parent, MakeNative<NativeGroupBox>(parent, kGroupBoxClass,
                                                     WS_VISIBLE | BS_GROUPBOX | WS_CLIPCHILDREN)) {}

String TGroupBox::Caption() const {
    return WindowText(NativeWindow(*this));
}

void TGroupBox::SetCaption(const String& caption) {
    SetNativeText(NativeWindow(*this), caption);
    InvalidateRect(NativeWindow(*this), nullptr, TRUE);
}
