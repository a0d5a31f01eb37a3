/*
 * Maps the tab stop to a focus policy and the colour to the base role, and fires OnExit when the
 * focus moves within the window.
 */
#include "platform/TEdit.h"

#include "platform/TApplication.h"
#include "platform/TColor.h"

#include <QFocusEvent>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

void TEdit::SetTabStop(bool tabStop) {
    // With ClickFocus, Tab passes over the edit but a click still focuses it.
    setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TEdit::SetColor(const QColor& color) {
    SetColorRole(*this, QPalette::Base, color);
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    // The base handling runs before OnExit.
    QLineEdit::focusOutEvent(event);
    // Losing the focus to window deactivation, a popup or the menu bar does not fire OnExit; Tab,
    // Backtab, a mouse click and other reasons do.
    const bool focusStaysInWindow = event->reason() != Qt::ActiveWindowFocusReason &&
                                    event->reason() != Qt::PopupFocusReason &&
                                    event->reason() != Qt::MenuBarFocusReason;
    if (focusStaysInWindow && OnExit) {
        RunHandler([&] { OnExit(this); });
    }
}
