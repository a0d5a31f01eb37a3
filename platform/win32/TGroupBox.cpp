#include "platform/TGroupBox.h"

#include "platform/win32/Native.h"

namespace {

// Where the caption starts on the frame's top line.
constexpr int kCaptionIndent = 8;

// The frame with its caption in the font's colour on the parent's colour: the system's
// drawing of a group box keeps its caption in the system's text colour on some systems
// (Wine's, with or without a visual style), so the layer draws it on every system.
struct NativeGroupBox : TControl::Impl {
    using Impl::Impl;

    bool OnMessage(TControl& control, UINT message, WPARAM wParam, LPARAM /*lParam*/,
                   LRESULT& result) override {
        switch (message) {
        case WM_ERASEBKGND:
            result = TRUE;
            return true;
        case WM_PRINTCLIENT:
            Draw(control, reinterpret_cast<HDC>(wParam));
            result = 0;
            return true;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = wParam ? reinterpret_cast<HDC>(wParam) : BeginPaint(window, &paint);
            Draw(control, dc);
            if (!wParam) {
                EndPaint(window, &paint);
            }
            result = 0;
            return true;
        }
        default:
            return false;
        }
    }

    void Draw(const TControl& control, HDC dc) const {
        RECT area;
        GetClientRect(window, &area);
        FillBackground(dc, area, control);
        HGDIOBJ previous = SelectObject(dc, FontHandle(control.Font()));
        const String caption = WindowText(window);
        RECT text{0, 0, 0, 0};
        DrawTextW(dc, caption.IsEmpty() ? L" " : Wide(caption), -1, &text,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        RECT frame = area;
        frame.top = text.bottom / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        if (!caption.IsEmpty()) {
            OffsetRect(&text, kCaptionIndent, 0);
            SetTextColor(dc, ToColorRef(control.Font().Color));
            SetBkColor(dc, BackgroundOf(control));
            SetBkMode(dc, OPAQUE);
            DrawTextW(dc, Wide(caption), -1, &text, DT_SINGLELINE | DT_NOPREFIX);
        }
        SelectObject(dc, previous);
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
