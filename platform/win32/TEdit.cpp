/*
 * Backs the single-line edit box: text, read-only state and colour live on the native window or
 * its Impl. The only message it intercepts is the loss of focus, which it turns into OnExit.
 */
#include "platform/TEdit.h"

#include "platform/TApplication.h"
#include "platform/win32/Native.h"

namespace {

struct NativeEdit : TControl::Impl {
    explicit NativeEdit(HWND window) : Impl(window) { color = clWindow(); }

    // OnExit when the focus goes to another control of the same window: not when the
    // window loses its activation or a box of its own opens.
    bool OnMessage(TControl& control, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) override {
        if (message != WM_KILLFOCUS) {
            return false;
        }
        // The system's own handling runs first, so OnExit sees the edit after it has lost the
        // focus; the default's return value becomes the result.
        result = DefSubclassProc(window, message, wParam, lParam);
        HWND next = reinterpret_cast<HWND>(wParam);
        auto& edit = static_cast<TEdit&>(control);
        // wParam is the window that gets the focus, or null. Comparing root ancestors limits
        // OnExit to focus moves inside the same top-level window.
        if (next && GetAncestor(next, GA_ROOT) == GetAncestor(window, GA_ROOT) && edit.OnExit) {
            RunHandler([&] { edit.OnExit(&edit); });
        }
        return true;
    }
};

} // namespace

TEdit::TEdit(TWinControl* parent)
    : TWinControl(parent, MakeNative<NativeEdit>(parent, kEditClass,
                                                 WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                                 WS_EX_CLIENTEDGE)) {}

String TEdit::Text() const {
    return WindowText(NativeWindow(*this));
}

void TEdit::SetText(const String& text) {
    SetNativeText(NativeWindow(*this), text);
}

bool TEdit::ReadOnly() const {
    // EM_SETREADONLY sets or clears this ES_READONLY style bit, so the style reflects SetReadOnly.
    return GetWindowLongPtrW(NativeWindow(*this), GWL_STYLE) & ES_READONLY;
}

void TEdit::SetReadOnly(bool readOnly) {
    SendMessageW(NativeWindow(*this), EM_SETREADONLY, readOnly, 0);
}

void TEdit::SetColor(TColor color) {
    // The colour is kept on the Impl and used when the edit is next painted, so the edit is
    // invalidated.
    Native().color = color;
    InvalidateRect(NativeWindow(*this), nullptr, TRUE);
}

void TEdit::SelectAll() {
    // The range 0 to -1 selects all the text.
    SendMessageW(NativeWindow(*this), EM_SETSEL, 0, -1);
}
