#include "platform/qt/ApplicationFontScope.h"

#include <QGuiApplication>

// QGuiApplication's own setter, not QApplication's: that one would also drop the
// fonts the desktop gives some classes of widget and tell every window of the change.
ApplicationFontScope::ApplicationFontScope(const QFont& font) : saved_(QGuiApplication::font()) {
    QGuiApplication::setFont(font);
}

ApplicationFontScope::~ApplicationFontScope() {
    QGuiApplication::setFont(saved_);
}
