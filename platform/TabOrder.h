#pragma once

#include <span>

class TControl;
class TForm;
class TWinControl;

// The original platform numbers the controls within each parent (TabOrder) and walks
// the parents in their own order. This links the form's Tab chain from those numbers:
// depth first through the numbered controls in their order, a page control's page
// buttons before its pages. Call it once all controls exist.
void LinkTabChain(TForm& form);

// Moves the focus from the focused control (nullptr for none of the chain's) to the next
// control of the chain that takes it by Tab, or the previous one, round the end; an
// edit reached so has its text selected. What takes the focus by Tab (shown, enabled)
// is the backend's to say.
void MoveFocusAlongTabChain(std::span<TWinControl* const> chain, const TControl* focused,
                            bool forward, bool (*takesTab)(const TWinControl& control));
