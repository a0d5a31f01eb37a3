// Real input through SendInput: key and mouse events that enter the thread's queue as
// the keyboard's and the mouse's would, through the layer's own message handling.
#include "tests/support/UserInput.h"

#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/TPageControl.h"
#include "platform/win32/Native.h"

#include <vector>

namespace user {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Input that ends a gesture: once the thread has taken every one of them from its
// queue and the queue is empty, the gesture has been handled whatever the machine's load.
bool EndsAGesture(UINT message) {
    return message == WM_LBUTTONUP || message == WM_KEYUP || message == WM_SYSKEYUP ||
           message == WM_MOUSEWHEEL;
}

// The INPUT side of the message test above: a key release, a left button release or a wheel turn.
// Each INPUT counted here should yield one message counted by the hook.
bool EndsAGesture(const INPUT& input) {
    return input.type == INPUT_KEYBOARD
               ? (input.ki.dwFlags & KEYEVENTF_KEYUP) != 0
               : (input.mi.dwFlags & (MOUSEEVENTF_LEFTUP | MOUSEEVENTF_WHEEL)) != 0;
}

// Counts only messages taken from this thread's queue, since the hook is installed for the current
// thread alone.
long gesturesEnded = 0;

LRESULT CALLBACK CountGestureEnds(int code, WPARAM removed, LPARAM message) {
    // Only messages actually removed count; a peek that leaves a message queued would otherwise be
    // counted twice.
    if (code == HC_ACTION && removed == PM_REMOVE &&
        EndsAGesture(reinterpret_cast<const MSG*>(message)->message)) {
        ++gesturesEnded;
    }
    // Passing the call on keeps any other hooks in the chain working.
    return CallNextHookEx(nullptr, code, removed, message);
}

void Send(std::vector<INPUT> inputs) {
    // Installed once, on the first Send, and kept for the rest of the process.
    static const HHOOK hook =
        SetWindowsHookExW(WH_GETMESSAGE, CountGestureEnds, nullptr, GetCurrentThreadId());
    (void)hook;
    long ends = 0;
    for (const INPUT& input : inputs) {
        ends += EndsAGesture(input) ? 1 : 0;
    }
    // For example, with 4 ends counted so far and a click batch holding one left-button release,
    // Send waits until the count reaches 5.
    const long awaited = gesturesEnded + ends;
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // Input that went to another program's window never comes back; the test then sees that.
    WaitFor([&] { return gesturesEnded >= awaited; }, std::chrono::seconds(10));
    // Handles whatever the gesture left queued behind its last ending message, such as messages
    // posted in response to it.
    Application->ProcessMessages();
}

INPUT KeyInput(WORD key, bool up, bool extended = false) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    // The scan code is derived from the virtual code, so handlers that read either one see a
    // matching pair.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

INPUT MouseInput(DWORD flags, DWORD data = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = data;
    return input;
}

struct VirtualKey {
    WORD code;
    bool extended;
};

// Press sends Shift and Control as separate keys, so the code and the extended flag depend on the
// key alone. Enter differs from Return only in being extended.
VirtualKey VirtualKeyOf(Key key, int modifiers) {
    switch (key) {
    case Key::Tab:
        return {VK_TAB, false};
    case Key::Return:
        return {VK_RETURN, false};
    case Key::Enter:
        return {VK_RETURN, true};
    case Key::Space:
        return {VK_SPACE, false};
    case Key::Up:
        return {VK_UP, true};
    case Key::Down:
        return {VK_DOWN, true};
    case Key::Left:
        return {VK_LEFT, true};
    case Key::Right:
        return {VK_RIGHT, true};
    case Key::PageUp:
        return {VK_PRIOR, true};
    case Key::PageDown:
        return {VK_NEXT, true};
    case Key::Backspace:
        return {VK_BACK, false};
    case Key::Delete:
        return {VK_DELETE, true};
    case Key::Escape:
        return {VK_ESCAPE, false};
    case Key::A:
        return {'A', false};
    }
    (void)modifiers;
    return {0, false};
}

// Every mouse event carries the position itself: one that took the pointer's position
// could land where a late pointer move of the window system had put it back.
INPUT MouseAt(POINT point, DWORD flags, DWORD data = 0) {
    auto normalised = [](LONG at, int size) {
        // Absolute coordinates run from 0 to 65536 across the screen. The division rounds up, so x
        // = 1 on a 1920-pixel screen gives 35 where plain division gives 34.
        return static_cast<LONG>((static_cast<long long>(at) * 65536 + size - 1) / size);
    };
    // Move and absolute are always set, so every event both places the pointer and carries the
    // given button or wheel flags.
    INPUT input = MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags, data);
    input.mi.dx = normalised(point.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = normalised(point.y, GetSystemMetrics(SM_CYSCREEN));
    return input;
}

void ClickAt(POINT point) {
    // A move, a press and a release at the same point, sent as one batch; only the release counts
    // as the end of the gesture.
    Send({MouseAt(point, 0), MouseAt(point, MOUSEEVENTF_LEFTDOWN),
          MouseAt(point, MOUSEEVENTF_LEFTUP)});
}

// Takes the centre in the window's client coordinates and converts it to the screen coordinates
// that ClickAt needs.
POINT Centre(HWND window, RECT area) {
    POINT centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    ClientToScreen(window, &centre);
    return centre;
}

POINT PageButtonCentre(TPageControl& pages, int page) {
    // The area is used as screen coordinates with no conversion, since the result goes straight to
    // ClickAt.
    const RECT area = PageButtonArea(pages, page);
    return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

HWND PopupMenuShown() {
    // Looks for a top-level window of that class and treats it as shown only while it is visible.
    HWND menu = FindWindowW(L"#32768", nullptr);
    return menu && IsWindowVisible(menu) ? menu : nullptr;
}

bool popupShown = false;

// Runs inside the menu's own loop: notes that the menu is up and closes it.
VOID CALLBACK ClosePopupMenu(HWND /*window*/, UINT /*message*/, UINT_PTR /*id*/, DWORD /*time*/) {
    // The timer can fire before the menu appears; it then does nothing and waits for its next
    // tick.
    if (PopupMenuShown()) {
        popupShown = true;
        EndMenu();
    }
}

} // namespace

bool ShowActive(TForm& form) {
    HWND window = NativeWindow(form);
    form.Show();
    // Each round asks again for the foreground, then gives the window 200 ms to be visible,
    // foreground and active, for up to 20 s in all.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        if (GetForegroundWindow() != window) {
            SetForegroundWindow(window);
        }
        if (WaitFor(
                [&] {
                    return IsWindowVisible(window) && GetForegroundWindow() == window &&
                           GetActiveWindow() == window;
                },
                milliseconds(200))) {
            return true;
        }
    }
    return false;
}

void Click(TControl& control) {
    HWND window = NativeWindow(control);
    RECT area;
    GetClientRect(window, &area);
    ClickAt(Centre(window, area));
}

void ClickPageButton(TPageControl& pages, int page) {
    ClickAt(PageButtonCentre(pages, page));
}

void WheelOverPageButtons(TPageControl& pages, bool down) {
    // The wheel turns over the current page's button, and both the move and the wheel carry that
    // position.
    const POINT over = PageButtonCentre(pages, pages.TabIndex());
    Send({MouseAt(over, 0),
          MouseAt(over, MOUSEEVENTF_WHEEL, static_cast<DWORD>(down ? -WHEEL_DELTA : WHEEL_DELTA))});
}

void Press(Key key, int modifiers) {
    const VirtualKey pressed = VirtualKeyOf(key, modifiers);
    std::vector<INPUT> inputs;
    // Modifiers go down before the key and come up after it, in reverse order, so the key is seen
    // with them held.
    if (modifiers & Control) {
        inputs.push_back(KeyInput(VK_CONTROL, false));
    }
    if (modifiers & Shift) {
        inputs.push_back(KeyInput(VK_SHIFT, false));
    }
    inputs.push_back(KeyInput(pressed.code, false, pressed.extended));
    inputs.push_back(KeyInput(pressed.code, true, pressed.extended));
    if (modifiers & Shift) {
        inputs.push_back(KeyInput(VK_SHIFT, true));
    }
    if (modifiers & Control) {
        inputs.push_back(KeyInput(VK_CONTROL, true));
    }
    Send(inputs);
}

void Type(const String& text) {
    std::vector<INPUT> inputs;
    // Each UTF-16 unit is sent as a Unicode down-and-up pair with no virtual key, so a surrogate
    // pair goes out as two units.
    for (const char16_t unit : text.U16()) {
        for (const bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = unit;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    Send(inputs);
}

bool OpenAndClosePopup(TForm& form) {
    HWND window = NativeWindow(form);
    HWND focused = GetFocus();
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"item");
    popupShown = false;
    // A thread timer with no window. Its callback is dispatched by the menu's own loop while
    // TrackPopupMenuEx blocks.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, ClosePopupMenu);
    POINT at{50, 50};
    ClientToScreen(window, &at);
    // Returns only once the menu is gone. TPM_RETURNCMD and TPM_NONOTIFY keep the choice from
    // reaching the window as a command.
    TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, window, nullptr);
    KillTimer(nullptr, timer);
    DestroyMenu(menu);
    // WaitFor runs first, so the return of focus is always awaited, and the result is true only if
    // the menu was also seen.
    return WaitFor([&] { return GetFocus() == focused; }) && popupShown;
}

TWinControl* Focused() {
    // The control found for the focused window is cast, so anything that is not a TWinControl
    // gives null.
    return dynamic_cast<TWinControl*>(ControlOf(GetFocus()));
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // The condition is checked before the deadline, so a condition that already holds returns true
    // at once, even with a zero timeout.
    while (!condition()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        Application->ProcessMessages();
        // Sleeps at most 10 ms, waking early when input arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

} // namespace user
