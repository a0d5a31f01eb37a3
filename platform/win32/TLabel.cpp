#include "platform/TLabel.h"

#include "platform/win32/Native.h"

TLabel::TLabel(TWinControl* parent)
    : TControl(parent, MakeNative(parent, L"STATIC", WS_VISIBLE | SS_LEFT | SS_NOPREFIX)) {}

String TLabel::Caption() const {
    return WindowText(NativeWindow(*this));
}

// The label takes the size of its text. Windows tells assistive technology of the
// new name itself.
void TLabel::SetCaption(const String& caption) {
    HWND window = NativeWindow(*this);
    SetNativeText(window, caption);
    HDC dc = GetDC(window);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT text{0, 0, 0, 0};
    DrawTextW(dc, Wide(caption), -1, &text, DT_CALCRECT | DT_NOPREFIX | DT_LEFT | DT_EXPANDTABS);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    SetWindowPos(window, nullptr, 0, 0, text.right, text.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
}

// A static control before its field in the window order names the field for
// assistive technology already.
void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
}

// The system's controls carry no description of their own.
void TLabel::SetDescription(const String& /*description*/) {}
