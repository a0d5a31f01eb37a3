#include "platform/TPageControl.h"

#include "platform/TApplication.h"
#include "platform/win32/Native.h"
#include "platform/win32/PageTurn.h"

#include <algorithm>
#include <commctrl.h>
#include <windowsx.h>

namespace {

HWND Tabs(const TPageControl& pages) {
    return NativeWindow(pages);
}

int Selected(const TPageControl& pages) {
    return static_cast<int>(SendMessageW(Tabs(pages), TCM_GETCURSEL, 0, 0));
}

// Each page fills the area below the page buttons; only the selected one shows.
void LayoutPages(const TPageControl& pages) {
    RECT area;
    GetClientRect(Tabs(pages), &area);
    SendMessageW(Tabs(pages), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    for (int i = 0; i < pages.PageCount(); ++i) {
        SetWindowPos(NativeWindow(*pages.Pages(i)), nullptr, area.left, area.top,
                     area.right - area.left, area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The new page is shown before the old one goes, so that the focus never falls out of
// the window.
void ShowSelectedPage(const TPageControl& pages) {
    const int selected = Selected(pages);
    if (selected >= 0 && selected < pages.PageCount()) {
        ShowWindow(NativeWindow(*pages.Pages(selected)), SW_SHOW);
    }
    for (int i = 0; i < pages.PageCount(); ++i) {
        if (i != selected) {
            ShowWindow(NativeWindow(*pages.Pages(i)), SW_HIDE);
        }
    }
}

// The user's choice of a page: OnChange once the page is visible.
void SelectByUser(TPageControl& pages, int index) {
    SendMessageW(Tabs(pages), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowSelectedPage(pages);
    if (pages.OnChange) {
        RunHandler([&] { pages.OnChange(&pages); });
    }
}

struct NativePageControl : TControl::Impl {
    using Impl::Impl;

    // A click on a page button or an arrow key on them: the page buttons took the
    // focus on the click already, so the field left has run its exit.
    bool OnNotify(TControl& control, const NMHDR& header, LRESULT& result) override {
        if (header.code != TCN_SELCHANGE) {
            return false;
        }
        auto& pages = static_cast<TPageControl&>(control);
        ShowSelectedPage(pages);
        if (pages.OnChange) {
            RunHandler([&] { pages.OnChange(&pages); });
        }
        result = 0;
        return true;
    }

    bool OnMessage(TControl& control, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) override {
        auto& pages = static_cast<TPageControl&>(control);
        switch (message) {
        case WM_KEYDOWN:
            // Page buttons only move their focus mark on the arrow keys; these turn the
            // page, as on a row of tabs.
            if (wParam != VK_LEFT && wParam != VK_RIGHT) {
                return false;
            }
            Step(pages, wParam == VK_RIGHT ? 1 : -1);
            result = 0;
            return true;
        case WM_MOUSEWHEEL: {
            // Over the page buttons, once the field left has run its exit over its page.
            TCHITTESTINFO hit{{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, 0};
            ScreenToClient(window, &hit.pt);
            if (SendMessageW(window, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0) {
                return false;
            }
            SetFocus(window);
            Step(pages, GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? 1 : -1);
            result = 0;
            return true;
        }
        default:
            return false;
        }
    }

    // The next or previous page, without going round the end.
    static void Step(TPageControl& pages, int step) {
        const int index = std::clamp(Selected(pages) + step, 0, pages.PageCount() - 1);
        if (index != Selected(pages)) {
            SelectByUser(pages, index);
        }
    }

    void OnResized(TControl& control) override { LayoutPages(static_cast<TPageControl&>(control)); }
};

} // namespace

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
    SelectByUser(*pages, ((Selected(*pages) + step) % count + count) % count);
    return true;
}

TTabSheet::TTabSheet(TPageControl* pageControl)
    : TWinControl(pageControl, MakeNative(pageControl, kPageClass, WS_CLIPCHILDREN)),
      pageControl_(pageControl) {
    pageControl_->InsertPage(this);
}

TTabSheet::~TTabSheet() {
    pageControl_->RemovePage(this);
}

String TTabSheet::Caption() const {
    std::u16string text(256, u'\0');
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = reinterpret_cast<wchar_t*>(text.data());
    item.cchTextMax = static_cast<int>(text.size());
    SendMessageW(Tabs(*pageControl_), TCM_GETITEMW, static_cast<WPARAM>(PageIndex()),
                 reinterpret_cast<LPARAM>(&item));
    text.resize(text.find(u'\0'));
    return String(std::move(text));
}

void TTabSheet::SetCaption(const String& caption) {
    std::u16string text = caption.U16();
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = reinterpret_cast<wchar_t*>(text.data());
    SendMessageW(Tabs(*pageControl_), TCM_SETITEMW, static_cast<WPARAM>(PageIndex()),
                 reinterpret_cast<LPARAM>(&item));
    LayoutPages(*pageControl_);
}

int TTabSheet::PageIndex() const {
    const auto& pages = pageControl_->pages_;
    const auto at = std::find(pages.begin(), pages.end(), this);
    return at == pages.end() ? -1 : static_cast<int>(at - pages.begin());
}

// Flat page buttons; a click on one takes the focus.
TPageControl::TPageControl(TWinControl* parent)
    : TWinControl(parent, MakeNative<NativePageControl>(parent, WC_TABCONTROLW,
                                                        WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN |
                                                            TCS_BUTTONS | TCS_FLATBUTTONS |
                                                            TCS_FOCUSONBUTTONDOWN)) {}

TPageControl::~TPageControl() {
    DestroyComponents();
}

int TPageControl::TabIndex() const {
    return Selected(*this);
}

void TPageControl::SetTabIndex(int index) {
    SendMessageW(Tabs(*this), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowSelectedPage(*this);
}

void TPageControl::InsertPage(TTabSheet* page) {
    pages_.push_back(page);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"");
    SendMessageW(Tabs(*this), TCM_INSERTITEMW, pages_.size() - 1, reinterpret_cast<LPARAM>(&item));
    if (pages_.size() == 1) {
        SendMessageW(Tabs(*this), TCM_SETCURSEL, 0, 0);
    }
    LayoutPages(*this);
    ShowSelectedPage(*this);
}

void TPageControl::RemovePage(TTabSheet* page) {
    const int index = page->PageIndex();
    if (index < 0) {
        return;
    }
    std::erase(pages_, page);
    SendMessageW(Tabs(*this), TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
    if (Selected(*this) < 0 && !pages_.empty()) {
        const int next = std::min(index, PageCount() - 1);
        SendMessageW(Tabs(*this), TCM_SETCURSEL, static_cast<WPARAM>(next), 0);
    }
    ShowSelectedPage(*this);
}
