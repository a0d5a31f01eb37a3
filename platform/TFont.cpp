/*
 * Turns a TFont into a Qt font and text colours on one widget.
 */
#include "platform/TFont.h"

#include <QWidget>
#include <cstdlib>

void ApplyFont(QWidget& widget, const TFont& font) {
    QFont qtFont(font.Name);
    // A Height of -11 gives an 11-pixel font; a positive Height is used as it is.
    qtFont.setPixelSize(std::abs(font.Height));
    qtFont.setBold(font.Bold);
    qtFont.setUnderline(font.Underline);
    widget.setFont(qtFont);

    QPalette colors = widget.palette();
    // All three text roles are set, so the text of labels, edits and buttons takes the font's
    // colour.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        colors.setColor(role, font.Color);
    }
    widget.setPalette(colors);
}
