#pragma once

#include <windows.h>

// The window's own keys, handled before a control sees them: Tab and Shift+Tab walk
// the form's Tab chain, Ctrl+Tab and Ctrl+Page Down/Up turn the page the focus is
// on, Return and Enter press a focused button, start a new line in the memo
// and do nothing in a field. True when
// the message is taken.
bool TranslateLayerKey(const MSG& message);

// Runs one message of the thread's queue through the layer's keys and on to its window.
void DispatchQueued(const MSG& message);
