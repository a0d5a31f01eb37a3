/*
 * Puts a non-editable QComboBox behind TComboBox and keeps no state of its own: the index, the
 * current text and the item list are read from and written to the Qt widget each time. Only a
 * choice made by the user in the open list reaches OnChange, through the activated signal. The
 * open list is given the box's own font and text colour each time it opens.
 */
#include "platform/TComboBox.h"

#include "platform/TApplication.h"
#include "platform/qt/Native.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace {

class NativeComboBox : public QComboBox {
public:
    NativeComboBox(QWidget* parent, TComboBox* /*control*/) : QComboBox(parent) {
        setEditable(false);
        // activated: the user's choice only, never a change from code.
        connect(this, &QComboBox::activated, this, [this] {
            // The owning control is looked up on each signal and may be null; the handler then
            // does nothing.
            TComboBox* box = Owner<TComboBox>(this);
            if (box && box->OnChange) {
                RunHandler([&] { box->OnChange(box); });
            }
        });
    }

protected:
    void showPopup() override {
        // The open list in the box's own font and colour, not the style's menu look.
        QPalette colors = view()->palette();
        // All three text roles take the box's Text colour, so the items match the closed box
        // whichever role the style paints them with.
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            colors.setColor(role, palette().color(QPalette::Text));
        }
        view()->setPalette(colors);
        view()->setFont(font());
        QComboBox::showPopup();
    }
};

QComboBox& Widget(const TComboBox& box) {
    // The control's native widget, seen as the QComboBox that the constructor made.
    return NativeAs<QComboBox>(box);
}

} // namespace

TComboBox::TComboBox(TWinControl* parent)
    : TWinControl(parent, MakeNative<NativeComboBox>(parent, this)) {}

// -1 while nothing is selected, for example in an empty list.
int TComboBox::ItemIndex() const {
    return Widget(*this).currentIndex();
}

void TComboBox::SetItemIndex(int index) {
    // A change from code does not emit activated, so it never runs OnChange.
    Widget(*this).setCurrentIndex(index);
}

String TComboBox::Text() const {
    return FromQString(Widget(*this).currentText());
}

std::vector<String> TComboBox::Items() const {
    std::vector<String> items;
    // An empty box gives an empty vector; the texts come back in list order.
    for (int i = 0; i < Widget(*this).count(); ++i) {
        items.push_back(FromQString(Widget(*this).itemText(i)));
    }
    return items;
}

void TComboBox::SetItems(const std::vector<String>& items) {
    QComboBox& box = Widget(*this);
    // The list is emptied first, so afterwards it holds exactly the given texts, in order and with
    // any duplicates kept.
    box.clear();
    for (const String& item : items) {
        box.addItem(ToQString(item));
    }
}
