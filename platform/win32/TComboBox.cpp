#include "platform/TComboBox.h"

#include "platform/TApplication.h"
#include "platform/win32/Native.h"

namespace {

// Room for the open list below the box.
constexpr int kListHeight = 200;

struct NativeComboBox : TControl::Impl {
    explicit NativeComboBox(HWND window) : Impl(window) { color = clWindow(); }

    // The selection changes from code send nothing: this is the user's choice.
    void OnCommand(TControl& control, WORD code) override {
        auto& box = static_cast<TComboBox&>(control);
        if (code == CBN_SELCHANGE && box.OnChange) {
            RunHandler([&] { box.OnChange(&box); });
        }
    }

    // The open list and the box's own parts in the box's font colour and colour.
    bool OnMessage(TControl& control, UINT message, WPARAM wParam, LPARAM /*lParam*/,
                   LRESULT& result) override {
        switch (message) {
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            result = reinterpret_cast<LRESULT>(
                PrepareTextColours(reinterpret_cast<HDC>(wParam), control));
            return true;
        default:
            return false;
        }
    }

    int WindowHeight(int height) const override { return height + kListHeight; }
};

String ItemText(HWND box, int index) {
    const LRESULT length = SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR) {
        return {};
    }
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return String(std::move(text));
}

} // namespace

TComboBox::TComboBox(TWinControl* parent)
    : TWinControl(parent, MakeNative<NativeComboBox>(parent, L"COMBOBOX",
                                                     WS_VISIBLE | WS_TABSTOP | WS_VSCROLL |
                                                         CBS_DROPDOWNLIST)) {}

int TComboBox::ItemIndex() const {
    return static_cast<int>(SendMessageW(NativeWindow(*this), CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int index) {
    SendMessageW(NativeWindow(*this), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

String TComboBox::Text() const {
    const int index = ItemIndex();
    return index < 0 ? String() : ItemText(NativeWindow(*this), index);
}

std::vector<String> TComboBox::Items() const {
    HWND box = NativeWindow(*this);
    std::vector<String> items;
    const int count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        items.push_back(ItemText(box, i));
    }
    return items;
}

void TComboBox::SetItems(const std::vector<String>& items) {
    HWND box = NativeWindow(*this);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const String& item : items) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item)));
    }
}
