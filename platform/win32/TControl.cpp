#include "platform/win32/Native.h"

namespace {

bool IsTopLevel(HWND window) {
    return !(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD);
}

// A minimised window's place is the one it is restored to, not its icon's: the
// placement keeps it in work-area coordinates of its monitor.
RECT RestoredPlace(HWND window) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    RECT place = placement.rcNormalPosition;
    if (!(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTOPRIMARY), &monitor);
        OffsetRect(&place, monitor.rcWork.left - monitor.rcMonitor.left,
                   monitor.rcWork.top - monitor.rcMonitor.top);
    }
    return place;
}

// The outer frame of a top-level window on the screen, a child's place in its
// parent's client area.
RECT Place(HWND window) {
    if (IsTopLevel(window) && IsIconic(window)) {
        return RestoredPlace(window);
    }
    RECT place;
    GetWindowRect(window, &place);
    if (!IsTopLevel(window)) {
        MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    }
    return place;
}

// A top-level window's size is that of its client area.
SIZE Size(HWND window) {
    RECT area;
    if (IsTopLevel(window)) {
        GetClientRect(window, &area);
    } else {
        GetWindowRect(window, &area);
    }
    return {area.right - area.left, area.bottom - area.top};
}

BOOL CALLBACK DetachChild(HWND child, LPARAM /*unused*/) {
    DetachFromLayer(child);
    return TRUE;
}

void Move(HWND window, int left, int top) {
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

TControl::Impl::Impl(HWND native) : window(native) {}

TControl::Impl::~Impl() {
    if (IsWindow(window)) {
        DestroyWindow(window);
    }
}

bool TControl::Impl::OnMessage(TControl& /*control*/, UINT /*message*/, WPARAM /*wParam*/,
                               LPARAM /*lParam*/, LRESULT& /*result*/) {
    return false;
}

void TControl::Impl::OnCommand(TControl& /*control*/, WORD /*code*/) {}

bool TControl::Impl::OnNotify(TControl& /*control*/, const NMHDR& /*header*/, LRESULT& /*result*/) {
    return false;
}

void TControl::Impl::OnDrawItem(TControl& /*control*/, const DRAWITEMSTRUCT& /*item*/) {}

void TControl::Impl::OnResized(TControl& /*control*/) {}

TControl::TControl(TWinControl* parent, std::unique_ptr<Impl> impl)
    : TComponent(parent), parent_(parent), impl_(std::move(impl)) {
    // Only now: the messages of the window's making find no control half made.
    AttachToLayer(impl_->window, this);
}

// Windows move the focus while they go, which would fire handlers whose objects may be
// gone already: the windows leave the layer first. The children go before the window
// they sit on.
TControl::~TControl() {
    if (IsWindow(impl_->window)) {
        DetachFromLayer(impl_->window);
        EnumChildWindows(impl_->window, DetachChild, 0);
    }
    DestroyComponents();
}

void TControl::SetName(std::string name) {
    TComponent::SetName(std::move(name));
}

int TControl::Left() const {
    return Place(impl_->window).left;
}

int TControl::Top() const {
    return Place(impl_->window).top;
}

int TControl::Width() const {
    return Size(impl_->window).cx;
}

int TControl::Height() const {
    return Size(impl_->window).cy;
}

void TControl::SetLeft(int left) {
    Move(impl_->window, left, Top());
}

void TControl::SetTop(int top) {
    Move(impl_->window, Left(), top);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    HWND window = impl_->window;
    RECT outer{0, 0, width, impl_->WindowHeight(height)};
    if (IsTopLevel(window)) {
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    }
    SetWindowPos(window, nullptr, left, top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    impl_->OnResized(*this);
}

// The font on the window itself and on every child without a font of its own; the
// text colour is read from Font() when the text is drawn.
void TControl::SetFont(const TFont& font) {
    font_ = font;
    ForEachShowingFont([](TControl& control) {
        SendMessageW(control.impl_->window, WM_SETFONT,
                     reinterpret_cast<WPARAM>(FontHandle(control.Font())), TRUE);
        control.impl_->OnResized(control);
    });
}

bool TControl::Visible() const {
    return IsWindowVisible(impl_->window);
}

bool TWinControl::TabStop() const {
    return GetWindowLongPtrW(NativeWindow(*this), GWL_STYLE) & WS_TABSTOP;
}

void TWinControl::SetTabStop(bool tabStop) {
    HWND window = NativeWindow(*this);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, tabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

bool TWinControl::Focused() const {
    return GetFocus() == NativeWindow(*this);
}

void TWinControl::SetFocus() {
    ::SetFocus(NativeWindow(*this));
}
