#include "platform/TLabel.h"

#include "platform/qt/Native.h"

#include <QAccessible>
#include <QLabel>

namespace {

class NativeLabel : public QLabel {
public:
    NativeLabel(QWidget* parent, TLabel* /*control*/) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
    }
};

QLabel& Widget(const TLabel& label) {
    return NativeAs<QLabel>(label);
}

} // namespace

TLabel::TLabel(TWinControl* parent) : TControl(parent, MakeNative<NativeLabel>(parent, this)) {}

String TLabel::Caption() const {
    return FromQString(Widget(*this).text());
}

void TLabel::SetCaption(const String& caption) {
    QLabel& label = Widget(*this);
    const QString text = ToQString(caption);
    const bool changed = text != label.text();
    label.setText(text);
    label.adjustSize();
    if (changed && label.accessibleName().isEmpty()) {
        // The text is the label's accessible name: a screen reader reads the new one.
        QAccessibleEvent event(&label, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    Widget(*this).setBuddy(control ? &FocusWidget(*control) : nullptr);
}

void TLabel::SetDescription(const String& description) {
    Widget(*this).setAccessibleDescription(ToQString(description));
}
