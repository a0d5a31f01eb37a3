/*
 * Makes a form: a top-level window of its own class with a fixed frame, whose Impl keeps the
 * client size asked for, the Tab chain, the last focused child and the icon. WM_CLOSE goes through
 * OnClose and its TCloseAction, and hiding the main form ends the application. On deactivation the
 * focused child is saved; on activation it gets the focus back, or else the first chain member
 * that takes Tab, or the form itself. Any frame change reapplies the stored client size, so the
 * client area keeps its dimensions.
 */
#include "platform/TForm.h"

#include "platform/Exception.h"
#include "platform/TApplication.h"
#include "platform/TabOrder.h"
#include "platform/win32/Native.h"
#include "platform/win32/Picture.h"
#include "platform/win32/TabChain.h"

#include <vector>

namespace {

// Minimise and maximise need biSystemMenu: biMinimize alone gives only WS_OVERLAPPED | WS_CAPTION
// | WS_CLIPCHILDREN.
DWORD FrameStyle(int icons) {
    // A fixed frame: no sizing border; a maximise button only when asked for, else
    // shown disabled beside the minimise button.
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    if (icons & biSystemMenu) {
        style |= WS_SYSMENU;
        if (icons & biMinimize) {
            style |= WS_MINIMIZEBOX;
        }
        if (icons & biMaximize) {
            style |= WS_MAXIMIZEBOX;
        }
    }
    return style;
}

// Used both for the first focus on activation and for moving along the chain.
bool TakesTab(const TWinControl& control) {
    HWND window = NativeWindow(control);
    return control.TabStop() && IsWindowVisible(window) && IsWindowEnabled(window);
}

struct NativeForm : TControl::Impl {
    explicit NativeForm(HWND window) : Impl(window) { color = clBtnFace(); }
    ~NativeForm() override {
        if (icon) {
            DestroyIcon(icon);
        }
    }

    bool OnMessage(TControl& control, UINT message, WPARAM wParam, LPARAM /*lParam*/,
                   LRESULT& result) override {
        auto& form = static_cast<TForm&>(control);
        switch (message) {
        case WM_CLOSE:
            Close(form);
            result = 0;
            return true;
        case WM_ACTIVATE:
            // A minimised window takes no focus.
            if (HIWORD(wParam)) {
                return false;
            }
            // Only a focus inside this form is saved, so a focus in another window is never
            // restored here.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(window, focus)) {
                    lastFocus = focus;
                }
            } else {
                RestoreFocus();
            }
            // The default handling is skipped, because it would set the focus to the form window
            // and undo RestoreFocus. A minimised activation returns false above and keeps it.
            result = 0;
            return true;
        default:
            return false;
        }
    }

    void Close(TForm& form) {
        TCloseAction action = TCloseAction::caHide;
        // No handler keeps caHide. A handler that fails, with RunHandler returning false, turns
        // the close into caNone.
        if (form.OnClose && !RunHandler([&] { form.OnClose(&form, action); })) {
            action = TCloseAction::caNone;
        }
        switch (action) {
        case TCloseAction::caNone:
            return;
        case TCloseAction::caMinimize:
            ShowWindow(window, SW_MINIMIZE);
            return;
        case TCloseAction::caHide:
        // caFree hides like caHide; the window is not destroyed here.
        case TCloseAction::caFree:
            ShowWindow(window, SW_HIDE);
            // Application may be null, so it is checked before the main form is compared.
            if (Application && Application->MainForm() == &form) {
                Application->Terminate();
            }
            return;
        }
    }

    // The control that had the focus when the window was left gets it back; the
    // first of the Tab chain on the first activation.
    void RestoreFocus() {
        // The saved window may since have been destroyed, moved out of the form or hidden, so each
        // case is checked before it gets the focus.
        if (lastFocus && IsWindow(lastFocus) && IsChild(window, lastFocus) &&
            IsWindowVisible(lastFocus)) {
            SetFocus(lastFocus);
            return;
        }
        for (TWinControl* control : tabChain) {
            if (TakesTab(*control)) {
                control->SetFocus();
                return;
            }
        }
        // With no candidate, the form itself takes the focus so that keys still reach it.
        SetFocus(window);
    }

    // The client size asked for, kept across frame changes.
    void ApplyClientSize() {
        // AdjustWindowRectEx grows the client rectangle by the frame of the current style.
        // SWP_FRAMECHANGED makes the system apply a style just changed by SetBorderIcons.
        RECT outer{0, 0, clientWidth, clientHeight};
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
        SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }

    int clientWidth = 0;
    int clientHeight = 0;
    std::vector<TWinControl*> tabChain;
    HWND lastFocus = nullptr;
    HICON icon = nullptr;
};

// The class is registered under the given name before the window is made, with every border icon
// and no parent. Its size is set later.
std::unique_ptr<TControl::Impl> MakeForm(std::string_view className) {
    const String name = String::FromUtf8(className);
    RegisterFormClass(Wide(name));
    HWND window = CreateWindowExW(
        0, Wide(name), L"", FrameStyle(biSystemMenu | biMinimize | biMaximize), CW_USEDEFAULT,
        CW_USEDEFAULT, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        // Creation failure throws, so no form holds a null window.
        throw Exception("Das Fenster kann nicht angelegt werden.");
    }
    return std::make_unique<NativeForm>(window);
}

NativeForm& FormImpl(const TForm& form) {
    return static_cast<NativeForm&>(form.Native());
}

} // namespace

TForm::TForm(TApplication* /*owner: the application keeps the form, see CreateForm*/,
             std::string_view className)
    : TWinControl(nullptr, MakeForm(className)) {
    // The client size of the new window is stored, so a frame change before SetClientSize keeps
    // it.
    RECT area;
    GetClientRect(NativeWindow(*this), &area);
    FormImpl(*this).clientWidth = area.right;
    FormImpl(*this).clientHeight = area.bottom;
}

TForm::~TForm() = default;

void TForm::SetClientSize(int width, int height) {
    FormImpl(*this).clientWidth = width;
    FormImpl(*this).clientHeight = height;
    FormImpl(*this).ApplyClientSize();
}

void TForm::SetBorderIcons(int icons) {
    HWND window = NativeWindow(*this);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    // The bits of all three icons are cleared, then only those asked for are set; other style bits
    // stay. Example: biSystemMenu alone clears WS_MINIMIZEBOX and WS_MAXIMIZEBOX.
    const DWORD frame = FrameStyle(biSystemMenu | biMinimize | biMaximize);
    SetWindowLongPtrW(window, GWL_STYLE,
                      (style & ~static_cast<LONG_PTR>(frame)) |
                          static_cast<LONG_PTR>(FrameStyle(icons)));
    // The new style can change the frame's thickness, so the stored client size is applied again.
    FormImpl(*this).ApplyClientSize();
}

String TForm::Caption() const {
    return WindowText(NativeWindow(*this));
}

void TForm::SetCaption(const String& caption) {
    SetNativeText(NativeWindow(*this), caption);
}

void TForm::SetColor(TColor color) {
    FormImpl(*this).color = color;
    InvalidateRect(NativeWindow(*this), nullptr, TRUE);
}

void TForm::SetIcon(std::string_view picture) {
    NativeForm& native = FormImpl(*this);
    HICON icon = ReadIcon(picture);
    // The same icon serves as both the big and the small icon.
    SendMessageW(native.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(native.window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    // The old icon is destroyed only after the window holds the new one.
    if (native.icon) {
        DestroyIcon(native.icon);
    }
    native.icon = icon;
}

void TForm::Show() {
    ShowWindow(NativeWindow(*this), SW_SHOW);
}

void TForm::Hide() {
    ShowWindow(NativeWindow(*this), SW_HIDE);
}

void TForm::Close() {
    // Closing from code sends WM_CLOSE, so it runs OnClose exactly as a close by the user does.
    SendMessageW(NativeWindow(*this), WM_CLOSE, 0, 0);
}

void TForm::SetTabChain(std::span<TWinControl* const> chain) {
    FormImpl(*this).tabChain.assign(chain.begin(), chain.end());
}

void FocusNextInTabChain(TForm& form, bool forward) {
    // ControlOf maps the focused window to its control, and TakesTab decides which chain members
    // can receive the focus.
    MoveFocusAlongTabChain(FormImpl(form).tabChain, ControlOf(GetFocus()), forward, TakesTab);
}
