#include "platform/TComboBox.h"

#include "platform/TApplication.h"
#include "platform/win32/Native.h"

namespace {

// Room for the open list below the box.
constexpr int kListHeight = 200;

struct NativeComboBox : TControl::Impl {
    explicit NativeComboBox(HWND window) : Impl(window) { color = clWindow(); }

    // The selection changes from code send nothing: a change is the user's choice.
    // Closing the list may leave another item shown than the one chosen (the pointer
    // moved over it): taken with Return it is the user's choice, left with Escape or a
    // click elsewhere the box shows the item chosen last. The system reports a click's
    // change only after the list has closed, so the close is judged once the messages
    // of the click have all been handled.
    void OnCommand(TControl& control, WORD code) override {
        switch (code) {
        case CBN_SELCHANGE:
            Choose(static_cast<TComboBox&>(control), Shown());
            return;
        case CBN_SELENDOK:
        case CBN_SELENDCANCEL:
            closedWithChoice = code == CBN_SELENDOK;
            PostMessageW(window, ClosedMessage(), 0, 0);
            return;
        default:
            return;
        }
    }

    void Choose(TComboBox& box, int index) {
        chosen = index;
        if (box.OnChange) {
            RunHandler([&] { box.OnChange(&box); });
        }
    }

    void OnClosed(TComboBox& box) {
        const int shown = Shown();
        if (shown == chosen || SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0)) {
            return;
        }
        if (closedWithChoice) {
            Choose(box, shown);
        } else {
            SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
        }
    }

    int Shown() const { return static_cast<int>(SendMessageW(window, CB_GETCURSEL, 0, 0)); }

    static UINT ClosedMessage() {
        static const UINT message = RegisterWindowMessageW(L"TessarelListClosed");
        return message;
    }

    // The open list and the box's own parts in the box's font colour and colour.
    bool OnMessage(TControl& control, UINT message, WPARAM wParam, LPARAM /*lParam*/,
                   LRESULT& result) override {
        if (message == ClosedMessage()) {
            OnClosed(static_cast<TComboBox&>(control));
            result = 0;
            return true;
        }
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

    int WindowHeight(int height) override {
        boxHeight = height;
        return height + kListHeight;
    }

    // The system makes the closed box as high as its selection field needs: the field
    // is made as high as gives the box its height. Systems count the field's height
    // asked for and told differently, so the box itself is measured.
    void OnResized(TControl& /*control*/) override {
        if (boxHeight <= 0) {
            return;
        }
        auto field =
            static_cast<int>(SendMessageW(window, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        for (int attempt = 0; attempt < 3; ++attempt) {
            RECT box;
            GetWindowRect(window, &box);
            const int missing = boxHeight - static_cast<int>(box.bottom - box.top);
            if (missing == 0) {
                return;
            }
            field += missing;
            SendMessageW(window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
        }
    }

    // The item the window was last given or the user last chose; -1 for none.
    int chosen = -1;
    bool closedWithChoice = false;
    // The closed box's height; 0 until the control is given one.
    int boxHeight = 0;
};

NativeComboBox& NativeOf(const TComboBox& box) {
    return static_cast<NativeComboBox&>(box.Native());
}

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
    : TWinControl(parent, MakeNative<NativeComboBox>(parent, kComboBoxClass,
                                                     WS_VISIBLE | WS_TABSTOP | WS_VSCROLL |
                                                         CBS_DROPDOWNLIST)) {}

int TComboBox::ItemIndex() const {
    return static_cast<int>(SendMessageW(NativeWindow(*this), CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int index) {
    SendMessageW(NativeWindow(*this), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    NativeOf(*this).chosen = ItemIndex();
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
    NativeOf(*this).chosen = -1;
    for (const String& item : items) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item)));
    }
}
