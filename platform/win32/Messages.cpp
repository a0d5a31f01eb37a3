/*
 * Routes the messages of the layer's windows to the hooks of the control each window belongs to.
 * The layer's own classes use LayerWindowProc as their class procedure. System controls registered
 * again under the layer's class names get ControlSubclassProc through a subclass when they are
 * created. Both call HandleLayerMessage, which first hands a parent's WM_COMMAND, WM_NOTIFY,
 * WM_DRAWITEM and WM_CTLCOLOR* messages to the child control that sent them, then offers the
 * message to the window's own control. Unhandled messages fall through to the default procedure.
 */
#include "platform/Exception.h"
#include "platform/win32/Native.h"

#include <commctrl.h>

namespace {

// The subclass procedure for windows of system classes; id is the subclass id 1 that
// CreateChildWindow gives.
LRESULT CALLBACK ControlSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR /*data*/) {
    LRESULT result = 0;
    if (HandleLayerMessage(window, message, wParam, lParam, result)) {
        return result;
    }
    // WM_NCDESTROY is the last message a window gets, so the subclass is removed here; the message
    // still goes on to DefSubclassProc.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, ControlSubclassProc, id);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// What a child window tells its parent goes to the child's control.
bool HandleChildNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_COMMAND:
        if (TControl* child = LayerControl(reinterpret_cast<HWND>(lParam))) {
            // HIWORD of wParam is the notification code, e.g. BN_CLICKED for a button.
            child->Native().OnCommand(*child, HIWORD(wParam));
            result = 0;
            return true;
        }
        return false;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        TControl* child = LayerControl(header.hwndFrom);
        // The message counts as handled only when the child's hook says so; otherwise the window's
        // own hook gets it next.
        return child && child->Native().OnNotify(*child, header, result);
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (TControl* child = LayerControl(item.hwndItem)) {
            child->Native().OnDrawItem(*child, item);
            // TRUE tells the system the item was drawn.
            result = TRUE;
            return true;
        }
        return false;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
        if (TControl* child = LayerControl(reinterpret_cast<HWND>(lParam))) {
            // The brush answers WM_CTLCOLOR*: the system paints the control's background with it,
            // after the text colours were set on the DC.
            result = reinterpret_cast<LRESULT>(
                PrepareTextColours(reinterpret_cast<HDC>(wParam), *child));
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace

bool HandleLayerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Notifications come first, so a form's own hook sees a child's WM_COMMAND or WM_DRAWITEM only
    // when that child has no control.
    if (HandleChildNotification(message, wParam, lParam, result)) {
        return true;
    }
    TControl* control = LayerControl(window);
    return control && control->Native().OnMessage(*control, message, wParam, lParam, result);
}

LRESULT CALLBACK LayerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleLayerMessage(window, message, wParam, lParam, result)) {
        return result;
    }
    // The layer's classes are registered with no background brush, so the background is filled
    // here with the colour of the control or of its nearest coloured parent; TRUE marks it as
    // erased.
    if (message == WM_ERASEBKGND) {
        if (const TControl* control = LayerControl(window)) {
            RECT area;
            GetClientRect(window, &area);
            FillBackground(reinterpret_cast<HDC>(wParam), area, *control);
            return TRUE;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

namespace {

// The instance of the program's executable, under which its classes are registered and looked up.
const HINSTANCE kProgram = GetModuleHandleW(nullptr);

void RegisterLayerClass(const wchar_t* name) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = LayerWindowProc;
    windowClass.hInstance = kProgram;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

// The system's class under another name, as the program's own class.
void RegisterSuperclass(const wchar_t* name, const wchar_t* systemClass) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Without the system class's information nothing is registered under that name, and creating a
    // window of it then fails.
    if (!GetClassInfoExW(nullptr, systemClass, &windowClass)) {
        return;
    }
    windowClass.hInstance = kProgram;
    // The copy is registered as a local class of the program, found only under its instance.
    windowClass.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

bool IsLayerClass(const wchar_t* name) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Tells the layer's own classes, whose messages already pass LayerWindowProc, from
    // superclasses of system controls, which need the subclass.
    return GetClassInfoExW(kProgram, name, &windowClass) &&
           windowClass.lpfnWndProc == LayerWindowProc;
}

} // namespace

void RegisterWindowClasses() {
    // A function-local static runs the registration once, on the first call, and the language
    // makes that initialisation thread-safe.
    static const bool registered = [] {
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                            ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
        InitCommonControlsEx(&controls);
        RegisterLayerClass(kPageClass);
        RegisterSuperclass(kPagesClass, WC_TABCONTROLW);
        RegisterSuperclass(kEditClass, WC_EDITW);
        RegisterSuperclass(kMemoClass, WC_EDITW);
        RegisterSuperclass(kButtonClass, WC_BUTTONW);
        RegisterSuperclass(kBitBtnClass, WC_BUTTONW);
        RegisterSuperclass(kGroupBoxClass, WC_BUTTONW);
        RegisterSuperclass(kComboBoxClass, WC_COMBOBOXW);
        return true;
    }();
    (void)registered;
}

void RegisterFormClass(const wchar_t* name) {
    RegisterWindowClasses();
    RegisterLayerClass(name);
}

HWND CreateChildWindow(TWinControl* parent, const wchar_t* windowClass, DWORD style, DWORD exStyle,
                       SIZE size) {
    RegisterWindowClasses();
    // Each child gets a new id, passed as the menu parameter; ids are not reused during the run.
    static UINT_PTR nextId = 1;
    HWND window = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0,
                                  0, size.cx, size.cy, ParentWindow(parent),
                                  reinterpret_cast<HMENU>(nextId++), kProgram, nullptr);
    if (!window) {
        throw Exception("Das Steuerelement kann nicht angelegt werden.");
    }
    // Subclassing a layer class would route each of its messages through HandleLayerMessage twice.
    if (!IsLayerClass(windowClass)) {
        SetWindowSubclass(window, ControlSubclassProc, 1, 0);
    }
    // FALSE: the font is set without an immediate repaint.
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(parent->Font())), FALSE);
    return window;
}

HWND ParentWindow(const TWinControl* parent) {
    return parent ? NativeWindow(*parent) : nullptr;
}
