#pragma once

class QWidget;

// The original platform numbers the controls within each parent and walks the
// parents in their own order; Qt keeps one focus chain per window. These keep
// the numbers on the controls and link the chain from them.
void SetTabOrder(QWidget& control, int order);
// -1 for a control that has none.
int TabOrder(const QWidget& control);

// Links the window's focus chain: depth first through the numbered controls in
// their order, a page control's page buttons before its pages. Call it once all
// controls exist.
void LinkTabChain(QWidget& window);
