#pragma once

class TForm1;

// Makes the window's controls from its layout description and binds the
// handlers, as the window is constructed.
void ReadLayout(TForm1& form);
