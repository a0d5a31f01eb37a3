/*
 * A select element stands behind the combo box. Its options hold the items and its selectedIndex
 * the choice, both read and written directly, with -1 for none. Only the user's change event
 * reaches OnChange.
 */
#include "platform/TComboBox.h"

#include "platform/TApplication.h"
#include "platform/web/Native.h"

using emscripten::val;

namespace {

// The browser sends no change for a selection made from code: this is the user's.
struct NativeComboBox : TControl::Impl {
    using Impl::Impl;

    bool OnEvent(TControl& control, std::string_view type, const val& /*event*/) override {
        auto& box = static_cast<TComboBox&>(control);
        if (type == "change" && box.OnChange) {
            RunHandler([&] { box.OnChange(&box); });
        }
        return false;
    }
};

} // namespace

TComboBox::TComboBox(TWinControl* parent)
    : TWinControl(parent, MakeNative<NativeComboBox>(parent, "select", "combo-box")) {
    Listen(*this, "change");
}

int TComboBox::ItemIndex() const {
    // This is -1 when nothing is selected, as after SetItems.
    return ElementOf(*this)["selectedIndex"].as<int>();
}

void TComboBox::SetItemIndex(int index) {
    ElementOf(*this).set("selectedIndex", val(index));
}

String TComboBox::Text() const {
    const int index = ItemIndex();
    // No selection gives the empty text rather than an option's.
    return index < 0 ? String() : TextOf(ElementOf(*this)["options"][index]["text"]);
}

std::vector<String> TComboBox::Items() const {
    val options = ElementOf(*this)["options"];
    std::vector<String> items;
    const int count = options["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        items.push_back(TextOf(options[i]["text"]));
    }
    return items;
}

// The selection goes with the items, as the desktop's list does.
void TComboBox::SetItems(const std::vector<String>& items) {
    val box = ElementOf(*this);
    // Clearing the text content removes every old option.
    box.set("textContent", val(""));
    for (const String& item : items) {
        val option = Document().call<val>("createElement", val("option"));
        option.set("text", JsText(item));
        box.call<void>("appendChild", option);
    }
    // This is set after the options are in, since a select picks its first option by itself; the
    // new list starts with none chosen.
    box.set("selectedIndex", val(-1));
}
