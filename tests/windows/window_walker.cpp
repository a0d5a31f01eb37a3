// Reads another program's window as a test sees it: finds a top-level window by its
// caption or class and prints it and each of its controls as one JSON object a line,
// in UTF-8.
//
// usage: window_walker [--caption TEXT] [--class NAME] [--wait SECONDS]
//
// The first line is the top-level window: handle, class, caption, its outer rectangle and
// its client area in screen coordinates, frame styles, whether it is minimised. Then one line per
// control, depth first in creation order: handle, parent handle, control id, class, text, rectangle
// in client coordinates of the top-level window, visible (the control and all its parents),
// enabled, tab stop, read-only (edits), focused; for a combo box the selected item. A page
// control's page buttons follow it as lines of class "PageButton": parent, text,
// rectangle, visible, selected. Exit
// status 0 when the window was found and shown, 1 when it was not within the wait, 2 on
// bad usage.
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <initializer_list>
#include <io.h>
#include <string>
#include <vector>
#include <windows.h>
// commctrl.h builds on the types of windows.h.
#include <commctrl.h>

namespace {

// Another program's window answers within this time or counts as empty.
constexpr UINT AnswerTimeoutMs = 5000;

std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

std::string JsonString(const std::wstring& text) {
    std::string out = "\"";
    for (const char c : Utf8(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string JsonBool(bool value) {
    return value ? "true" : "false";
}

std::string Handle(HWND window) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// WM_GETTEXT through the other program's message loop, bounded in time.
std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, AnswerTimeoutMs,
                             &length)) {
        return {};
    }
    std::vector<wchar_t> text(length + 1);
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, AnswerTimeoutMs, &copied)) {
        return {};
    }
    return std::wstring(text.data(), copied);
}

std::string Rectangle(int left, int top, int width, int height) {
    return "[" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width) +
           "," + std::to_string(height) + "]";
}

// The system's class, or the original program's name for it.
bool IsOneOf(const std::wstring& kind, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names) {
        if (_wcsicmp(kind.c_str(), name) == 0) {
            return true;
        }
    }
    return false;
}

// Memory in another program for a message that points into it, freed at the end.
class ForeignMemory {
public:
    ForeignMemory(HWND window, SIZE_T size) {
        DWORD process_id = 0;
        GetWindowThreadProcessId(window, &process_id);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                               process_id);
        if (process_) {
            address_ = static_cast<char*>(
                VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
        }
    }
    ~ForeignMemory() {
        if (address_) {
            VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        }
        if (process_) {
            CloseHandle(process_);
        }
    }
    ForeignMemory(const ForeignMemory&) = delete;
    ForeignMemory& operator=(const ForeignMemory&) = delete;

    char* Address() const { return address_; }
    bool Write(SIZE_T offset, const void* data, SIZE_T size) const {
        return WriteProcessMemory(process_, address_ + offset, data, size, nullptr);
    }
    bool Read(SIZE_T offset, void* data, SIZE_T size) const {
        return ReadProcessMemory(process_, address_ + offset, data, size, nullptr);
    }

private:
    HANDLE process_ = nullptr;
    char* address_ = nullptr;
};

// The tab control's items, which are no windows: their texts and places are asked for
// with pointers into the other program.
void PrintPageButtons(HWND tabs, HWND top) {
    constexpr int kTextLength = 256;
    const ForeignMemory memory(tabs,
                               sizeof(TCITEMW) + sizeof(RECT) + kTextLength * sizeof(wchar_t));
    if (!memory.Address()) {
        return;
    }
    const SIZE_T rect_at = sizeof(TCITEMW);
    const SIZE_T text_at = rect_at + sizeof(RECT);
    DWORD_PTR count = 0;
    DWORD_PTR selected = 0;
    SendMessageTimeoutW(tabs, TCM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &count);
    SendMessageTimeoutW(tabs, TCM_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &selected);
    for (DWORD_PTR i = 0; i < count; ++i) {
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = reinterpret_cast<wchar_t*>(memory.Address() + text_at);
        item.cchTextMax = kTextLength;
        const wchar_t empty = L'\0';
        memory.Write(0, &item, sizeof item);
        memory.Write(text_at, &empty, sizeof empty);
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(memory.Address()),
                            SMTO_ABORTIFHUNG, AnswerTimeoutMs, &answer);
        SendMessageTimeoutW(tabs, TCM_GETITEMRECT, i,
                            reinterpret_cast<LPARAM>(memory.Address() + rect_at), SMTO_ABORTIFHUNG,
                            AnswerTimeoutMs, &answer);
        wchar_t text[kTextLength] = {};
        RECT box = {};
        memory.Read(text_at, text, sizeof text);
        memory.Read(rect_at, &box, sizeof box);
        text[kTextLength - 1] = L'\0';
        MapWindowPoints(tabs, top, reinterpret_cast<POINT*>(&box), 2);
        const std::string line =
            "{\"handle\":0,\"parent\":" + Handle(tabs) +
            ",\"class\":\"PageButton\",\"text\":" + JsonString(text) + ",\"rect\":" +
            Rectangle(box.left, box.top, box.right - box.left, box.bottom - box.top) +
            ",\"visible\":" + JsonBool(IsWindowVisible(tabs)) +
            ",\"selected\":" + JsonBool(static_cast<LRESULT>(selected) == static_cast<LRESULT>(i)) +
            ",\"focused\":false}";
        std::puts(line.c_str());
    }
}

struct Walk {
    HWND top;
    HWND focus;
};

BOOL CALLBACK PrintControl(HWND control, LPARAM walk_address) {
    const auto& walk = *reinterpret_cast<const Walk*>(walk_address);
    const std::wstring kind = ClassOf(control);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
    RECT box;
    GetWindowRect(control, &box);
    MapWindowPoints(HWND_DESKTOP, walk.top, reinterpret_cast<POINT*>(&box), 2);

    std::string line =
        "{\"handle\":" + Handle(control) + ",\"parent\":" + Handle(GetParent(control)) +
        ",\"id\":" + std::to_string(GetDlgCtrlID(control)) + ",\"class\":" + JsonString(kind) +
        ",\"text\":" + JsonString(TextOf(control)) +
        ",\"rect\":" + Rectangle(box.left, box.top, box.right - box.left, box.bottom - box.top) +
        ",\"visible\":" + JsonBool(IsWindowVisible(control)) +
        ",\"enabled\":" + JsonBool(IsWindowEnabled(control)) +
        ",\"tabstop\":" + JsonBool(style & WS_TABSTOP) +
        ",\"focused\":" + JsonBool(control == walk.focus);
    if (IsOneOf(kind, {L"Edit", L"TEdit", L"TMemo"})) {
        line += ",\"readonly\":" + JsonBool(style & ES_READONLY) +
                ",\"multiline\":" + JsonBool(style & ES_MULTILINE);
    }
    if (IsOneOf(kind, {L"ComboBox", L"TComboBox"})) {
        DWORD_PTR selected = 0;
        SendMessageTimeoutW(control, CB_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, AnswerTimeoutMs,
                            &selected);
        line += ",\"selected\":" + std::to_string(static_cast<LRESULT>(selected));
    }
    std::puts((line + "}").c_str());
    if (IsOneOf(kind, {L"SysTabControl32", L"TPageControl"})) {
        PrintPageButtons(control, walk.top);
    }
    return TRUE;
}

void PrintWindow(HWND top) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(top, GWL_STYLE));
    RECT outer;
    GetWindowRect(top, &outer);

    RECT client;
    GetClientRect(top, &client);
    POINT origin = {0, 0};
    ClientToScreen(top, &origin);
    std::string line =
        "{\"handle\":" + Handle(top) + ",\"class\":" + JsonString(ClassOf(top)) +
        ",\"text\":" + JsonString(TextOf(top)) + ",\"rect\":" +
        Rectangle(outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top) +
        ",\"client\":" + Rectangle(origin.x, origin.y, client.right, client.bottom) +
        ",\"sysmenu\":" + JsonBool(style & WS_SYSMENU) +
        ",\"minimizebox\":" + JsonBool(style & WS_MINIMIZEBOX) +
        ",\"maximizebox\":" + JsonBool(style & WS_MAXIMIZEBOX) +
        ",\"sizable\":" + JsonBool(style & WS_THICKFRAME) +
        ",\"minimized\":" + JsonBool(IsIconic(top)) + "}";
    std::puts(line.c_str());

    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &thread);
    Walk walk = {top, thread.hwndFocus};
    EnumChildWindows(top, PrintControl, reinterpret_cast<LPARAM>(&walk));
}

int Usage() {
    std::fputs("usage: window_walker [--caption TEXT] [--class NAME] [--wait SECONDS]\n", stderr);
    return 2;
}

} // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const wchar_t* caption = nullptr;
    const wchar_t* kind = nullptr;
    double wait_seconds = 0;
    for (int i = 1; i < count; i += 2) {
        if (i + 1 >= count) {
            return Usage();
        }
        const std::wstring option = arguments[i];
        if (option == L"--caption") {
            caption = arguments[i + 1];
        } else if (option == L"--class") {
            kind = arguments[i + 1];
        } else if (option == L"--wait") {
            wait_seconds = _wtof(arguments[i + 1]);
        } else {
            return Usage();
        }
    }
    if (!caption && !kind) {
        return Usage();
    }

    // A window that exists but is not shown yet counts as not there.
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(wait_seconds * 1000);
    HWND top = FindWindowW(kind, caption);
    while (!(top && IsWindowVisible(top)) && GetTickCount64() < deadline) {
        Sleep(100);
        top = FindWindowW(kind, caption);
    }
    if (!(top && IsWindowVisible(top))) {
        return 1;
    }
    _setmode(_fileno(stdout), _O_BINARY);
    PrintWindow(top);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
