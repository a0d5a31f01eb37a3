#pragma once

class TControl;

// Ctrl+Tab or Ctrl+Page Down/Up on control: the page control it is on takes the focus
// (the field left runs its exit over its own page), then turns step pages, round the
// end, as the user's choice. False when control is on no page control.
bool TurnPageFrom(TControl& control, int step);
