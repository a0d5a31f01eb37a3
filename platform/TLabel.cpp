#include "platform/TLabel.h"

#include <QAccessible>

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

void TLabel::SetCaption(const QString& caption) {
    const bool changed = caption != text();
    setText(caption);
    adjustSize();
    if (changed && accessibleName().isEmpty()) {
        // The text is the label's accessible name: a screen reader reads the new one.
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}
