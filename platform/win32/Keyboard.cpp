/*
 * Catches key presses from the thread's message queue before TranslateMessage and the focused
 * window see them. Tab, Ctrl+Tab, Ctrl+Page Down/Up and Return then act on the layer's forms,
 * pages and buttons instead of the native controls' own handling. DispatchQueued is the entry
 * point, and any message TranslateLayerKey declines goes the usual way.
 */
#include "platform/win32/Keyboard.h"

#include "platform/TButton.h"
#include "platform/TComboBox.h"
#include "platform/TForm.h"
#include "platform/TMemo.h"
#include "platform/win32/Native.h"
#include "platform/win32/PageTurn.h"
#include "platform/win32/PushButton.h"
#include "platform/win32/TabChain.h"

namespace {

// GetKeyState is negative when the key was down at the time of the queued message.
bool Down(int key) {
    return GetKeyState(key) < 0;
}

} // namespace

bool TranslateLayerKey(const MSG& message) {
    // Key releases and Alt combinations go on to the system, so menu and system keys keep working.
    if (message.message != WM_KEYDOWN || Down(VK_MENU)) {
        return false;
    }
    TControl* focused = ControlOf(message.hwnd);
    auto* form = dynamic_cast<TForm*>(LayerControl(GetAncestor(message.hwnd, GA_ROOT)));
    if (!focused || !form) {
        return false;
    }
    switch (message.wParam) {
    case VK_TAB:
        if (Down(VK_CONTROL)) {
            TurnPageFrom(*focused, Down(VK_SHIFT) ? -1 : 1);
        } else {
            FocusNextInTabChain(*form, !Down(VK_SHIFT));
        }
        return true;
    case VK_NEXT:
    case VK_PRIOR:
        // Page Down/Up without Ctrl reach the control; with Ctrl they are taken only when the
        // focus is on a page control.
        return Down(VK_CONTROL) && TurnPageFrom(*focused, message.wParam == VK_NEXT ? 1 : -1);
    case VK_RETURN:
        // An open list takes Return as the choice of its item.
        if (dynamic_cast<TComboBox*>(focused) &&
            SendMessageW(NativeWindow(*focused), CB_GETDROPPEDSTATE, 0, 0)) {
            return false;
        }
        // The memo takes it as a new line.
        if (dynamic_cast<TMemo*>(focused)) {
            return false;
        }
        if (auto* button = dynamic_cast<TButton*>(focused)) {
            PressButton(*button);
        }
        // Return is taken even when no button has the focus, so a single-line field never receives
        // it.
        return true;
    default:
        return false;
    }
}

void DispatchQueued(const MSG& message) {
    if (!TranslateLayerKey(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
