#pragma once

class TForm;

// Moves the focus to the next control of the form's Tab chain that takes it by Tab
// (a tab stop, shown and enabled), or the previous one; an edit reached so has its
// text selected.
void FocusNextInTabChain(TForm& form, bool forward);
