#pragma once

class QWidget;

// Tells an X11 window manager that the window has a fixed frame: no resizing
// and no maximising, by the Motif hints that managers read for the functions
// and decorations they offer. Qt's own hints always offer resizing. icons are
// TBorderIcon flags. Does nothing on other platforms.
void WriteFixedFrameHints(QWidget& window, int icons);
