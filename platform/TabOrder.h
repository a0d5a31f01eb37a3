#pragma once

class TForm;

// The original platform numbers the controls within each parent (TabOrder) and walks
// the parents in their own order. This links the form's Tab chain from those numbers:
// depth first through the numbered controls in their order, a page control's page
// buttons before its pages. Call it once all controls exist.
void LinkTabChain(TForm& form);
