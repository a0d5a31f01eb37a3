#pragma once

#include "platform/String.h"

#include <chrono>
#include <functional>

class TControl;
class TForm;
class TPageControl;
class TWinControl;

// What a person does to the window, as real input events of the backend: the layer's
// semantics tests are written against these alone, so that every backend runs them.
// Each call returns once the backend has handled the events it caused.
namespace user {

enum class Key {
    Tab,
    Return,
    Enter,
    Space,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Backspace,
    Delete,
    Escape,
    A,
};
enum Modifier { None = 0, Shift = 1, Control = 2, Keypad = 4 };

// Shows the form and waits until it is the active window; false when it never became
// active (a loaded machine's window manager can take seconds).
bool ShowActive(TForm& form);
// A left click in the middle of the control.
void Click(TControl& control);
// A left click on the page button of that page.
void ClickPageButton(TPageControl& pages, int page);
// The mouse wheel turned one notch over the page buttons (down: towards the next page).
void WheelOverPageButtons(TPageControl& pages, bool down);
// A key pressed and released on the control that has the focus.
void Press(Key key, int modifiers = None);
// Text typed into the control that has the focus.
void Type(const String& text);
// A popup menu opened over the form and closed again; false unless it showed and the
// focus came back where it was.
bool OpenAndClosePopup(TForm& form);

// The control of the layer that has the focus; nullptr when none has.
TWinControl* Focused();
// Handles the events that are waiting until condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::seconds(20));

} // namespace user
