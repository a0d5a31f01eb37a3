#pragma once

// The Win32 backend's side of the layer: each control is one window. Only the
// backend's sources and the tests' Win32 support include this.
#include "platform/String.h"
#include "platform/TControl.h"

#include <memory>
#include <optional>
#include <windows.h>
// commctrl.h builds on the types of windows.h.
#include <commctrl.h>

struct TControl::Impl {
    explicit Impl(HWND native);
    virtual ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // What a kind of control does with the messages of its window and those it sends
    // its parent; each hook runs only while the window belongs to control.
    // Return true when the message is handled and result is set.
    virtual bool OnMessage(TControl& control, UINT message, WPARAM wParam, LPARAM lParam,
                           LRESULT& result);
    // WM_COMMAND from the window to its parent.
    virtual void OnCommand(TControl& control, WORD code);
    // WM_NOTIFY from the window to its parent.
    virtual bool OnNotify(TControl& control, const NMHDR& header, LRESULT& result);
    // WM_DRAWITEM for an owner-drawn window.
    virtual void OnDrawItem(TControl& control, const DRAWITEMSTRUCT& item);
    // The window's height for the control's height, as it is set: a drop-down list's
    // window holds its list.
    virtual int WindowHeight(int height) { return height; }
    // After the window's size or font changed.
    virtual void OnResized(TControl& control);

    HWND window;
    // The colour behind the control's text; none: its parent's.
    std::optional<TColor> color;
};

// The window behind a control of the layer.
HWND NativeWindow(const TControl& control);
// The control a window belongs to, looking at its parents too; nullptr for none.
TControl* ControlOf(HWND window);
// The control of exactly that window; nullptr for none.
TControl* LayerControl(HWND window);
// The window children of parent are placed on.
HWND ParentWindow(const TWinControl* parent);

// The native control of a new control: a child window of that class on its parent's
// window, with its parent's font; the control's constructor marks it as its own.
// Kind is the kind's own state, made from the window; size is the window's until the
// control is placed.
HWND CreateChildWindow(TWinControl* parent, const wchar_t* windowClass, DWORD style, DWORD exStyle,
                       SIZE size);
template <class Kind = TControl::Impl>
std::unique_ptr<TControl::Impl> MakeNative(TWinControl* parent, const wchar_t* windowClass,
                                           DWORD style, DWORD exStyle = 0, SIZE size = {0, 0}) {
    return std::make_unique<Kind>(CreateChildWindow(parent, windowClass, style, exStyle, size));
}

// The window classes carry the names of the original program's controls, which
// scripts that drive it find them by: the layer's own for a page, and the system's
// controls registered again under those names (the same window procedure: the same
// look and behaviour).
inline constexpr wchar_t kPagesClass[] = L"TPageControl";
inline constexpr wchar_t kPageClass[] = L"TTabSheet";
inline constexpr wchar_t kEditClass[] = L"TEdit";
inline constexpr wchar_t kMemoClass[] = L"TMemo";
inline constexpr wchar_t kButtonClass[] = L"TButton";
inline constexpr wchar_t kBitBtnClass[] = L"TBitBtn";
inline constexpr wchar_t kGroupBoxClass[] = L"TGroupBox";
inline constexpr wchar_t kComboBoxClass[] = L"TComboBox";
// Registers them and the common controls once.
void RegisterWindowClasses();
// A form's class of that name, the layer's own; registered on its first use.
void RegisterFormClass(const wchar_t* name);
// The window procedure of the layer's own classes.
LRESULT CALLBACK LayerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Marks window as control's and routes its messages through the control's hooks.
void AttachToLayer(HWND window, TControl* control);
// The window no longer belongs to the layer: its messages reach no handler.
void DetachFromLayer(HWND window);

// The layer's parts of a message: notifications for a child, then the window's own
// hooks. True when handled.
bool HandleLayerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

class TPageControl;
// The button of a page in the page control's row of page buttons, on the screen.
RECT PageButtonArea(const TPageControl& pages, int page);

// Texts through the wide-character API.
const wchar_t* Wide(const String& text);
String WindowText(HWND window);
void SetNativeText(HWND window, const String& text);

COLORREF ToColorRef(TColor color);
// A brush of that colour, kept for the run.
HBRUSH SolidBrush(COLORREF color);
// The font as a GDI font, kept for the run.
HFONT FontHandle(const TFont& font);
// The colour behind control's text: its own, or the nearest parent's.
COLORREF BackgroundOf(const TControl& control);
// Sets the DC's text colours for control and gives the brush of its background, as
// the WM_CTLCOLOR messages answer.
HBRUSH PrepareTextColours(HDC dc, const TControl& control);
// Fills the rectangle with the background of control.
void FillBackground(HDC dc, const RECT& area, const TControl& control);
// The description of a 32-bit DIB stored from the top row down.
BITMAPINFO TopDown32(int width, int height);
