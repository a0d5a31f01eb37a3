// Real input through Qt Test: key and mouse events delivered as the window system
// would deliver them.
#include "tests/support/UserInput.h"

#include "platform/TForm.h"
#include "platform/TPageControl.h"
#include "platform/qt/Native.h"

#include <QApplication>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

namespace user {
namespace {

constexpr int kActivationMs = 20000; // a loaded machine's window manager can be slow

// Shift+Tab becomes Qt's Backtab key, which is how Qt reports it from a real keyboard, and Press
// still passes the Shift modifier alongside. Control and Keypad leave the key itself unchanged.
Qt::Key QtKey(Key key, int modifiers) {
    switch (key) {
    case Key::Tab:
        return modifiers & Shift ? Qt::Key_Backtab : Qt::Key_Tab;
    case Key::Return:
        return Qt::Key_Return;
    case Key::Enter:
        return Qt::Key_Enter;
    case Key::Space:
        return Qt::Key_Space;
    case Key::Up:
        return Qt::Key_Up;
    case Key::Down:
        return Qt::Key_Down;
    case Key::Left:
        return Qt::Key_Left;
    case Key::Right:
        return Qt::Key_Right;
    case Key::PageUp:
        return Qt::Key_PageUp;
    case Key::PageDown:
        return Qt::Key_PageDown;
    case Key::Backspace:
        return Qt::Key_Backspace;
    case Key::Delete:
        return Qt::Key_Delete;
    case Key::Escape:
        return Qt::Key_Escape;
    case Key::A:
        return Qt::Key_A;
    }
    // Reached only for a value outside the enumerators listed, and yields Qt's unknown key.
    return Qt::Key_unknown;
}

// Only Shift, Control and Keypad are carried over; any other bit in modifiers is dropped.
Qt::KeyboardModifiers QtModifiers(int modifiers) {
    Qt::KeyboardModifiers qt;
    qt.setFlag(Qt::ShiftModifier, modifiers & Shift);
    qt.setFlag(Qt::ControlModifier, modifiers & Control);
    qt.setFlag(Qt::KeypadModifier, modifiers & Keypad);
    return qt;
}

// Keys go where the window system would send them: to the focused widget, or to the active window
// when nothing has focus. With neither, the target is null.
QWidget* KeyTarget() {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused : QApplication::activeWindow();
}

// The deepest widget at that point, as the window system finds it.
void ClickAt(QWidget& widget, QPoint point) {
    // childAt returns null when the point hits the widget itself and none of its children.
    QWidget* target = widget.childAt(point);
    if (!target) {
        target = &widget;
    }
    // The point is in the outer widget's coordinates, so it is mapped into the target's before the
    // click.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&widget, point));
}

QTabBar& PageButtons(TPageControl& pages) {
    // The page buttons are the tab bar of the QTabWidget that stands behind the page control.
    return *NativeAs<QTabWidget>(pages).tabBar();
}

} // namespace

bool ShowActive(TForm& form) {
    QWidget& window = NativeWidget(form);
    window.show();
    // Fails at once if the window is not exposed within the limit, without trying to activate it.
    if (!QTest::qWaitForWindowExposed(&window, kActivationMs)) {
        return false;
    }
    // Without a window manager nothing activates a window but the program itself.
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window, kActivationMs);
}

void Click(TControl& control) {
    QWidget& widget = NativeWidget(control);
    ClickAt(widget, widget.rect().center());
}

void ClickPageButton(TPageControl& pages, int page) {
    QTabBar& buttons = PageButtons(pages);
    // Clicks the centre of that page's tab rectangle, in tab bar coordinates.
    QTest::mouseClick(&buttons, Qt::LeftButton, {}, buttons.tabRect(page).center());
}

void WheelOverPageButtons(TPageControl& pages, bool down) {
    QTabBar& buttons = PageButtons(pages);
    // The wheel turns over the centre of the current page's button. One notch is 120 units of
    // angle delta, negative for down.
    const QPointF inside = buttons.tabRect(pages.TabIndex()).center();
    QWheelEvent wheel(inside, buttons.mapToGlobal(inside), QPoint(), QPoint(0, down ? -120 : 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the wheel straight to the tab bar and returns once it has been handled.
    QApplication::sendEvent(&buttons, &wheel);
}

void Press(Key key, int modifiers) {
    QTest::keyClick(KeyTarget(), QtKey(key, modifiers), QtModifiers(modifiers));
}

void Type(const String& text) {
    // Each character of the converted text is sent to the same target as its own key click.
    QTest::keyClicks(KeyTarget(), ToQString(text));
}

bool OpenAndClosePopup(TForm& form) {
    // The focus before the menu opens, to be compared after it closes.
    QWidget* focused = QApplication::focusWidget();
    QMenu menu;
    menu.addAction("item");
    menu.popup(NativeWidget(form).mapToGlobal(QPoint(50, 50)));
    const bool shown = QTest::qWaitForWindowExposed(&menu);
    // The menu is closed whether or not it was shown, and both the exposure and the return of
    // focus must hold for a true result.
    menu.close();
    return QTest::qWaitFor([&] { return QApplication::focusWidget() == focused; }) && shown;
}

TWinControl* Focused() {
    return dynamic_cast<TWinControl*>(ControlOf(QApplication::focusWidget()));
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    // The chrono timeout is narrowed to the int milliseconds that Qt Test takes.
    return QTest::qWaitFor(condition, static_cast<int>(timeout.count()));
}

} // namespace user
