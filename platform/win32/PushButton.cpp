/*
 * An owner-drawn push button whose clicks press the layer's TButton. The parent's WM_COMMAND
 * reaches OnCommand and its WM_DRAWITEM reaches OnDrawItem through the message routing. OnDrawItem
 * draws the frame, then an optional picture from the glyph strip and the caption, centred
 * together. The button owns the glyph bitmap and deletes it.
 */
#include "platform/win32/PushButton.h"

#include "platform/TButton.h"
#include "platform/win32/Picture.h"

namespace {

// The pixels between glyph and caption, used only when both are shown.
constexpr int kGlyphSpacing = 4;

SIZE TextSize(HDC dc, const String& text) {
    RECT area{0, 0, 0, 0};
    if (!text.IsEmpty()) {
        DrawTextW(dc, Wide(text), -1, &area, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    }
    // DT_CALCRECT only measures: it widens area from its zero origin to the text's extent.
    return {area.right, area.bottom};
}

} // namespace

NativePushButton::~NativePushButton() {
    if (glyph) {
        DeleteObject(glyph);
    }
}

void NativePushButton::OnCommand(TControl& control, WORD code) {
    if (code == BN_CLICKED) {
        PressButton(static_cast<TButton&>(control));
    }
}

// A drawn button reports a second click in quick succession as a double click; it is
// a click like any other.
bool NativePushButton::OnMessage(TControl& /*control*/, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT& result) {
    if (message != WM_LBUTTONDBLCLK) {
        return false;
    }
    // Passed on as a button-down, the second click pushes the button, and its release sends
    // BN_CLICKED like the first.
    result = DefSubclassProc(window, WM_LBUTTONDOWN, wParam, lParam);
    return true;
}

void NativePushButton::OnDrawItem(TControl& control, const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    const bool pushed = item.itemState & ODS_SELECTED;
    const bool disabled = item.itemState & ODS_DISABLED;
    DrawFrameControl(dc, &area, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

    const String caption = WindowText(window);
    // The window's own font, set at creation from the parent's, is selected so that measuring and
    // drawing use it; previous is restored after the text.
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    const SIZE text = TextSize(dc, caption);
    SIZE image{0, 0};
    if (glyph) {
        image = BitmapSize(glyph);
        // The glyph bitmap holds glyphCount pictures side by side; e.g. 32 pixels wide with 2
        // glyphs gives 16 each.
        image.cx /= glyphCount;
    }
    const int gap = image.cx > 0 && text.cx > 0 ? kGlyphSpacing : 0;
    const int shift = pushed ? 1 : 0;
    // Glyph, gap and text are centred as one block, and a pushed button moves its contents one
    // pixel right and down.
    const int left = area.left + (area.right - area.left - (image.cx + gap + text.cx)) / 2 + shift;
    const int middle = (area.top + area.bottom) / 2 + shift;
    if (glyph) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ held = SelectObject(source, glyph);
        // A disabled button uses the second picture of the strip when there is one.
        const int index = disabled && glyphCount > 1 ? 1 : 0;
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(dc, left, middle - image.cy / 2, image.cx, image.cy, source, index * image.cx, 0,
                   image.cx, image.cy, blend);
        SelectObject(source, held);
        DeleteDC(source);
    }
    if (text.cx > 0) {
        // The top edge is half the text height above the middle, so the single line is centred
        // vertically.
        RECT place{left + image.cx + gap, middle - text.cy / 2, area.right, middle + text.cy};
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : ToColorRef(control.Font().Color));
        DrawTextW(dc, Wide(caption), -1, &place, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
    }
    SelectObject(dc, previous);
    if (item.itemState & ODS_FOCUS) {
        RECT focus = item.rcItem;
        // The focus rectangle sits 4 pixels inside the button's edge.
        InflateRect(&focus, -4, -4);
        DrawFocusRect(dc, &focus);
    }
}

std::unique_ptr<TControl::Impl> MakePushButton(TWinControl* parent, const wchar_t* windowClass) {
    return MakeNative<NativePushButton>(parent, windowClass,
                                        WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW);
}
