/*
 * Wraps the system's multi-line edit control so that its text uses LF line ends outside and CR LF
 * inside: Text turns each CR LF into LF on the way out, and SetText turns each LF into CR LF on
 * the way in. SetColor stores the color in the control's native part and repaints the whole
 * control.
 */
#include "platform/TMemo.h"

#include "platform/win32/Native.h"

#include <string>

namespace {

struct NativeMemo : TControl::Impl {
    explicit NativeMemo(HWND window) : Impl(window) { color = clWindow(); }
};

// The edit control ends its lines with CR LF; the layer's texts with LF.
std::u16string Replaced(std::u16string_view text, std::u16string_view from,
                        std::u16string_view to) {
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, from.size()) == from) {
            result += to;
            at += from.size();
        } else {
            result += text[at++];
        }
    }
    return result;
}

} // namespace

TMemo::TMemo(TWinControl* parent)
    : TWinControl(parent, MakeNative<NativeMemo>(parent, kMemoClass,
                                                 WS_VISIBLE | WS_TABSTOP | ES_MULTILINE |
                                                     ES_CENTER | ES_WANTRETURN)) {}

String TMemo::Text() const {
    return String(Replaced(WindowText(NativeWindow(*this)).View(), u"\r\n", u"\n"));
}

void TMemo::SetText(const String& text) {
    SetNativeText(NativeWindow(*this), String(Replaced(text.View(), u"\n", u"\r\n")));
}

void TMemo::SetColor(TColor color) {
    Native().color = color;
    InvalidateRect(NativeWindow(*this), nullptr, TRUE);
}
