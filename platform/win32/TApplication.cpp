/*
 * Runs the Win32 side of the application: it keeps the title, registers the window classes when
 * the backend starts, and runs the message loop until WM_QUIT. ProcessMessages empties the queue
 * without waiting, so a long handler can let windows repaint. Terminate posts the quit that both
 * loops stop on.
 */
#include "platform/TApplication.h"

#include "platform/win32/Keyboard.h"
#include "platform/win32/Native.h"

#include <string>

namespace {

// The program file's name without its folder and suffix.
String ProgramName() {
    // GetModuleFileNameW returns the count of characters written, so resize drops the unused
    // zeros. Example: "C:\\app\\tool.exe" gives "tool.exe" after the last slash and "tool" before
    // the last dot.
    std::u16string path(MAX_PATH, u'\0');
    const DWORD length =
        GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(path.data()), MAX_PATH);
    path.resize(length);
    const std::size_t slash = path.find_last_of(u"\\/");
    // No separator keeps the whole path, and no dot keeps the whole name.
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(u'.');
    return String(dot == std::u16string::npos ? name : name.substr(0, dot));
}

} // namespace

struct TApplication::Impl {
    String title = ProgramName();
};

TApplication::ImplPointer TApplication::StartBackend(int& /*argc*/, char** /*argv*/) {
    // The deleter is made here, where Impl is a complete type.
    ImplPointer impl(new Impl, [](Impl* made) { delete made; });
    RegisterWindowClasses();
    return impl;
}

void TApplication::RunEventLoop() {
    MSG message;
    // GetMessageW returns 0 on WM_QUIT and -1 on failure; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchQueued(message);
    }
}

void TApplication::ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the message loop that ends on it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        DispatchQueued(message);
    }
}

void TApplication::Terminate() {
    PostQuitMessage(0);
}

String TApplication::Title() const {
    return impl_->title;
}

void TApplication::SetTitle(const String& title) {
    impl_->title = title;
}

void TApplication::ShowErrorBox(const ErrorBox& box) {
    // The active window owns the box, so the box blocks input to that window until it is closed.
    MessageBoxW(GetActiveWindow(), Wide(box.text), Wide(box.caption), MB_OK | MB_ICONERROR);
}
