#include "platform/TPageControl.h"

#include "platform/TApplication.h"
#include "platform/win32/Native.h"
#include "platform/win32/PageTurn.h"

#include <algorithm>
#include <string>
#include <windowsx.h>

namespace {

// The system's tab control with a row of flat page buttons; the pages are its child
// windows, placed in its display area. It tells assistive technology what a page
// control is: the page tabs and the selected one.
struct NativePageControl : TControl::Impl {
    using Impl::Impl;

    bool OnMessage(TControl& control, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) override;
    bool OnNotify(TControl& control, const NMHDR& header, LRESULT& result) override;
    void OnResized(TControl& control) override;
};

int ButtonCount(HWND tabs) {
    return static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
}

// The page button's rectangle in the tab control's client area.
RECT ButtonArea(HWND tabs, int page) {
    RECT area{0, 0, 0, 0};
    SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(page), reinterpret_cast<LPARAM>(&area));
    return area;
}

// Each page fills the display area below the row of page buttons.
void Layout(const TPageControl& pages) {
    HWND tabs = NativeWindow(pages);
    RECT area;
    GetClientRect(tabs, &area);
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    for (int i = 0; i < pages.PageCount(); ++i) {
        SetWindowPos(NativeWindow(*pages.Pages(i)), nullptr, area.left, area.top,
                     std::max(0, static_cast<int>(area.right - area.left)),
                     std::max(0, static_cast<int>(area.bottom - area.top)),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The selected page is shown before the others go, so that the focus never falls out
// of the window.
void ShowSelected(const TPageControl& pages) {
    const int index = pages.TabIndex();
    if (index >= 0 && index < pages.PageCount()) {
        ShowWindow(NativeWindow(*pages.Pages(index)), SW_SHOW);
    }
    for (int i = 0; i < pages.PageCount(); ++i) {
        if (i != index) {
            ShowWindow(NativeWindow(*pages.Pages(i)), SW_HIDE);
        }
    }
}

void Select(const TPageControl& pages, int index) {
    SendMessageW(NativeWindow(pages), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowSelected(pages);
}

// The user's choice of a page: OnChange once the page is visible.
void Changed(TPageControl& pages) {
    ShowSelected(pages);
    if (pages.OnChange) {
        RunHandler([&] { pages.OnChange(&pages); });
    }
}

void SelectByUser(TPageControl& pages, int index) {
    Select(pages, index);
    Changed(pages);
}

// The next or previous page, without going round the end.
void Step(TPageControl& pages, int step) {
    const int index = std::clamp(pages.TabIndex() + step, 0, pages.PageCount() - 1);
    if (index != pages.TabIndex()) {
        SelectByUser(pages, index);
    }
}

SIZE ClientSize(HWND window) {
    RECT area{0, 0, 0, 0};
    GetClientRect(window, &area);
    return {area.right, area.bottom};
}

bool OverButtons(HWND tabs, POINT screen) {
    ScreenToClient(tabs, &screen);
    for (int i = 0; i < ButtonCount(tabs); ++i) {
        const RECT area = ButtonArea(tabs, i);
        if (PtInRect(&area, screen)) {
            return true;
        }
    }
    return false;
}

bool NativePageControl::OnMessage(TControl& control, UINT message, WPARAM wParam, LPARAM lParam,
                                  LRESULT& result) {
    auto& pages = static_cast<TPageControl&>(control);
    switch (message) {
    case WM_KEYDOWN:
        // Left and Right select the page beside: the system's control moves only its
        // focus mark over page buttons on some systems.
        if (wParam != VK_LEFT && wParam != VK_RIGHT) {
            return false;
        }
        Step(pages, wParam == VK_RIGHT ? 1 : -1);
        result = 0;
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The field left runs its exit over its own page before the page changes.
        if (!pages.Focused()) {
            pages.SetFocus();
        }
        return false;
    case WM_MOUSEWHEEL:
        // Over the page buttons, once the field left has run its exit over its page.
        if (!OverButtons(window, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
            return false;
        }
        if (!pages.Focused()) {
            pages.SetFocus();
        }
        Step(pages, GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? 1 : -1);
        result = 0;
        return true;
    default:
        return false;
    }
}

bool NativePageControl::OnNotify(TControl& control, const NMHDR& header, LRESULT& result) {
    if (header.code != TCN_SELCHANGE) {
        return false;
    }
    Changed(static_cast<TPageControl&>(control));
    result = 0;
    return true;
}

void NativePageControl::OnResized(TControl& control) {
    Layout(static_cast<TPageControl&>(control));
}

} // namespace

RECT PageButtonArea(const TPageControl& pages, int page) {
    HWND tabs = NativeWindow(pages);
    RECT area = ButtonArea(tabs, page);
    MapWindowPoints(tabs, HWND_DESKTOP, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

bool TurnPageFrom(TControl& control, int step) {
    TPageControl* pages = nullptr;
    for (TControl* at = &control; at && !pages; at = at->Parent()) {
        pages = dynamic_cast<TPageControl*>(at);
    }
    if (!pages || pages->PageCount() == 0) {
        return pages != nullptr;
    }
    if (!pages->Focused()) {
        pages->SetFocus();
    }
    const int count = pages->PageCount();
    SelectByUser(*pages, ((pages->TabIndex() + step) % count + count) % count);
    return true;
}

TTabSheet::TTabSheet(TPageControl* pageControl)
    : TWinControl(pageControl, MakeNative(pageControl, kPageClass, WS_CLIPCHILDREN)),
      pageControl_(pageControl) {
    pageControl_->InsertPage(this);
}

String TTabSheet::Caption() const {
    std::u16string text(256, u'\0');
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = reinterpret_cast<wchar_t*>(text.data());
    item.cchTextMax = static_cast<int>(text.size());
    SendMessageW(NativeWindow(*pageControl_), TCM_GETITEMW, static_cast<WPARAM>(PageIndex()),
                 reinterpret_cast<LPARAM>(&item));
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return String(std::move(text));
}

void TTabSheet::SetCaption(const String& caption) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(Wide(caption));
    SendMessageW(NativeWindow(*pageControl_), TCM_SETITEMW, static_cast<WPARAM>(PageIndex()),
                 reinterpret_cast<LPARAM>(&item));
    Layout(*pageControl_);
}

// Made as wide as its parent: a control too narrow for its page buttons makes scroll
// arrows, a window of its own that stays after it has grown.
TPageControl::TPageControl(TWinControl* parent)
    : TWinControl(parent, MakeNative<NativePageControl>(parent, kPagesClass,
                                                        WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN |
                                                            TCS_BUTTONS | TCS_FLATBUTTONS,
                                                        0, ClientSize(ParentWindow(parent)))) {}

int TPageControl::TabIndex() const {
    return static_cast<int>(SendMessageW(NativeWindow(*this), TCM_GETCURSEL, 0, 0));
}

void TPageControl::SetTabIndex(int index) {
    Select(*this, index);
}

void TPageControl::AddPageButton(TTabSheet& /*page*/) {
    HWND tabs = NativeWindow(*this);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"");
    SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(ButtonCount(tabs)),
                 reinterpret_cast<LPARAM>(&item));
    Layout(*this);
}

void TPageControl::RemovePageButton(int index) {
    SendMessageW(NativeWindow(*this), TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
    Layout(*this);
}
