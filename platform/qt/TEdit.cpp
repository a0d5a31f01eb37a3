/*
 * Wraps a QLineEdit behind TEdit: the text, the read-only state, the colour and the selection go
 * straight to the widget. OnExit runs from the widget's focus-out, but only when the focus moves
 * to another widget within the application's windows, not when the window loses activation or a
 * popup or menu bar takes the focus.
 */
#include "platform/TEdit.h"

#include "platform/TApplication.h"
#include "platform/qt/Native.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace {

class NativeEdit : public QLineEdit {
public:
    NativeEdit(QWidget* parent, TEdit* /*control*/) : QLineEdit(parent) {}

protected:
    void focusOutEvent(QFocusEvent* event) override {
        // The line edit handles its own focus-out first, before the handler runs.
        QLineEdit::focusOutEvent(event);
        // Tabbing to the next field runs OnExit; switching to another application gives
        // ActiveWindowFocusReason and does not.
        const bool focusStaysInWindow = event->reason() != Qt::ActiveWindowFocusReason &&
                                        event->reason() != Qt::PopupFocusReason &&
                                        event->reason() != Qt::MenuBarFocusReason;
        TEdit* edit = Owner<TEdit>(this);
        if (focusStaysInWindow && edit && edit->OnExit) {
            RunHandler([&] { edit->OnExit(edit); });
        }
    }
};

QLineEdit& Widget(const TEdit& edit) {
    return NativeAs<QLineEdit>(edit);
}

} // namespace

TEdit::TEdit(TWinControl* parent) : TWinControl(parent, MakeNativeText<NativeEdit>(parent, this)) {}

String TEdit::Text() const {
    return FromQString(Widget(*this).text());
}

void TEdit::SetText(const String& text) {
    Widget(*this).setText(ToQString(text));
}

bool TEdit::ReadOnly() const {
    return Widget(*this).isReadOnly();
}

void TEdit::SetReadOnly(bool readOnly) {
    Widget(*this).setReadOnly(readOnly);
}

void TEdit::SetColor(TColor color) {
    // Base is the role behind the typed text, so this colours the field itself.
    SetColorRole(Widget(*this), QPalette::Base, color);
}

void TEdit::SelectAll() {
    Widget(*this).selectAll();
}
