/*
 * Gives TButton its native push button and caption, and routes each click, from the mouse, Space
 * or Return, to the control's OnClick through RunHandler.
 */
#include "platform/TButton.h"

#include "platform/TApplication.h"
#include "platform/qt/NativeButton.h"

#include <QKeyEvent>

NativeButton::NativeButton(QWidget* parent, TButton* /*control*/) : QPushButton(parent) {
    // It never becomes a dialog's default button on taking the focus; Return is handled in
    // keyPressEvent instead.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        TButton* button = Owner<TButton>(this);
        if (button && button->OnClick) {
            RunHandler([&] { button->OnClick(button); });
        }
    });
}

void NativeButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, masked off so it counts as plain; with Shift or Ctrl
    // the key goes to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TButton::TButton(TWinControl* parent)
    : TWinControl(parent, MakeNative<NativeButton>(parent, this)) {}

TButton::TButton(TWinControl* parent, std::unique_ptr<Impl> impl)
    : TWinControl(parent, std::move(impl)) {}

String TButton::Caption() const {
    return FromQString(NativeAs<QPushButton>(*this).text());
}

void TButton::SetCaption(const String& caption) {
    NativeAs<QPushButton>(*this).setText(ToQString(caption));
}
