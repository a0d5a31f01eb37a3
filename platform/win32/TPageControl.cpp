#include "platform/TPageControl.h"

#include "platform/TApplication.h"
#include "platform/win32/Native.h"
#include "platform/win32/PageTurn.h"

#include <algorithm>
#include <vector>
#include <windowsx.h>

namespace {

// Room around a page button's text.
constexpr int kButtonPaddingX = 8;
constexpr int kButtonPaddingY = 4;
// Between the row of page buttons and the pages.
constexpr int kRowGap = 2;

LRESULT CALLBACK PageButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                UINT_PTR id, DWORD_PTR data);

// A row of flat page buttons, one per page, and the pages below it; the page control
// itself takes the focus, which the selected button shows.
struct NativePageControl : TControl::Impl {
    using Impl::Impl;

    bool OnMessage(TControl& control, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) override;

    int IndexOf(HWND button) const {
        const auto at = std::find(buttons.begin(), buttons.end(), button);
        return at == buttons.end() ? -1 : static_cast<int>(at - buttons.begin());
    }

    void DrawButton(const TPageControl& pages, const DRAWITEMSTRUCT& item) const;

    std::vector<HWND> buttons;
    int selected = -1;
};

NativePageControl& NativeOf(const TPageControl& pages) {
    return static_cast<NativePageControl&>(pages.Native());
}

SIZE TextSize(HWND window, HFONT font, const String& text) {
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, font);
    RECT area{0, 0, 0, 0};
    DrawTextW(dc, text.IsEmpty() ? L" " : Wide(text), -1, &area,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return {area.right, area.bottom};
}

// The buttons from the left, each as wide as its text; each page fills the area below.
void Layout(const TPageControl& pages) {
    const NativePageControl& native = NativeOf(pages);
    const HFONT font = FontHandle(pages.Font());
    int left = 0;
    int rowHeight = TextSize(native.window, font, String()).cy + 2 * kButtonPaddingY;
    for (HWND button : native.buttons) {
        const SIZE text = TextSize(native.window, font, WindowText(button));
        const int width = text.cx + 2 * kButtonPaddingX;
        SetWindowPos(button, nullptr, left, 0, width, rowHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        left += width;
    }
    RECT area;
    GetClientRect(native.window, &area);
    const int top = rowHeight + kRowGap;
    for (int i = 0; i < pages.PageCount(); ++i) {
        SetWindowPos(NativeWindow(*pages.Pages(i)), nullptr, 0, top, area.right,
                     std::max(0, static_cast<int>(area.bottom) - top),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void RedrawButtons(const NativePageControl& native) {
    for (HWND button : native.buttons) {
        InvalidateRect(button, nullptr, TRUE);
    }
}

// The new page is shown before the old one goes, so that the focus never falls out of
// the window.
void Select(const TPageControl& pages, int index) {
    NativePageControl& native = NativeOf(pages);
    native.selected = index;
    if (index >= 0 && index < pages.PageCount()) {
        ShowWindow(NativeWindow(*pages.Pages(index)), SW_SHOW);
    }
    for (int i = 0; i < pages.PageCount(); ++i) {
        if (i != index) {
            ShowWindow(NativeWindow(*pages.Pages(i)), SW_HIDE);
        }
    }
    RedrawButtons(native);
}

// The user's choice of a page: OnChange once the page is visible.
void SelectByUser(TPageControl& pages, int index) {
    Select(pages, index);
    if (pages.OnChange) {
        RunHandler([&] { pages.OnChange(&pages); });
    }
}

// The next or previous page, without going round the end.
void Step(TPageControl& pages, int step) {
    const int index = std::clamp(pages.TabIndex() + step, 0, pages.PageCount() - 1);
    if (index != pages.TabIndex()) {
        SelectByUser(pages, index);
    }
}

bool OverButtons(const NativePageControl& native, POINT screen) {
    return std::any_of(native.buttons.begin(), native.buttons.end(), [&](HWND button) {
        RECT area;
        GetWindowRect(button, &area);
        return PtInRect(&area, screen);
    });
}

bool NativePageControl::OnMessage(TControl& control, UINT message, WPARAM wParam, LPARAM lParam,
                                  LRESULT& result) {
    auto& pages = static_cast<TPageControl&>(control);
    switch (message) {
    case WM_KEYDOWN:
        if (wParam != VK_LEFT && wParam != VK_RIGHT) {
            return false;
        }
        Step(pages, wParam == VK_RIGHT ? 1 : -1);
        result = 0;
        return true;
    case WM_MOUSEWHEEL:
        // Over the page buttons, once the field left has run its exit over its page.
        if (!OverButtons(*this, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
            return false;
        }
        SetFocus(window);
        Step(pages, GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? 1 : -1);
        result = 0;
        return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        RedrawButtons(*this);
        return false;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (IndexOf(item.hwndItem) < 0) {
            return false;
        }
        DrawButton(pages, item);
        result = TRUE;
        return true;
    }
    default:
        return false;
    }
}

// Flat buttons: the selected one pressed in, with the focus mark while the page control
// has the focus.
void NativePageControl::DrawButton(const TPageControl& pages, const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    FillBackground(dc, area, pages);
    const bool isSelected = IndexOf(item.hwndItem) == selected;
    DrawEdge(dc, &area, isSelected ? EDGE_SUNKEN : BDR_RAISEDINNER, BF_RECT);
    HGDIOBJ previous = SelectObject(dc, FontHandle(pages.Font()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToColorRef(pages.Font().Color));
    RECT text = area;
    if (isSelected) {
        OffsetRect(&text, 1, 1);
    }
    DrawTextW(dc, Wide(WindowText(item.hwndItem)), -1, &text,
              DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, previous);
    if (isSelected && GetFocus() == window) {
        RECT focus = area;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

// A press on a page button gives the focus to the page control (the field left runs
// its exit over its own page first), then selects the page; the button itself never
// takes the focus.
LRESULT CALLBACK PageButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                UINT_PTR id, DWORD_PTR /*data*/) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (auto* pages = dynamic_cast<TPageControl*>(LayerControl(GetParent(button)))) {
            if (!pages->Focused()) {
                pages->SetFocus();
            }
            const int index = NativeOf(*pages).IndexOf(button);
            if (index >= 0 && index != pages->TabIndex()) {
                SelectByUser(*pages, index);
            }
        }
        return 0;
    case WM_SETFOCUS:
        SetFocus(GetParent(button));
        return 0;
    case WM_NCDESTROY:
        RemoveWindowSubclass(button, PageButtonProc, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

} // namespace

HWND PageButtonWindow(const TPageControl& pages, int page) {
    return NativeOf(pages).buttons.at(static_cast<std::size_t>(page));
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

TTabSheet::~TTabSheet() {
    pageControl_->RemovePage(this);
}

String TTabSheet::Caption() const {
    return WindowText(PageButtonWindow(*pageControl_, PageIndex()));
}

void TTabSheet::SetCaption(const String& caption) {
    SetNativeText(PageButtonWindow(*pageControl_, PageIndex()), caption);
    Layout(*pageControl_);
}

int TTabSheet::PageIndex() const {
    const auto& pages = pageControl_->pages_;
    const auto at = std::find(pages.begin(), pages.end(), this);
    return at == pages.end() ? -1 : static_cast<int>(at - pages.begin());
}

TPageControl::TPageControl(TWinControl* parent)
    : TWinControl(parent, MakeNative<NativePageControl>(
                              parent, kPagesClass, WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN)) {}

TPageControl::~TPageControl() {
    DestroyComponents();
}

int TPageControl::TabIndex() const {
    return NativeOf(*this).selected;
}

void TPageControl::SetTabIndex(int index) {
    Select(*this, index);
}

void TPageControl::InsertPage(TTabSheet* page) {
    NativePageControl& native = NativeOf(*this);
    HWND button = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 0,
                                  0, native.window, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowSubclass(button, PageButtonProc, 1, 0);
    native.buttons.push_back(button);
    pages_.push_back(page);
    Layout(*this);
    Select(*this, native.selected < 0 ? 0 : native.selected);
}

void TPageControl::RemovePage(TTabSheet* page) {
    NativePageControl& native = NativeOf(*this);
    const int index = page->PageIndex();
    if (index < 0) {
        return;
    }
    pages_.erase(pages_.begin() + index);
    DestroyWindow(native.buttons[static_cast<std::size_t>(index)]);
    native.buttons.erase(native.buttons.begin() + index);
    int selected = native.selected;
    if (selected > index || selected >= PageCount()) {
        --selected;
    }
    Layout(*this);
    Select(*this, selected);
}
