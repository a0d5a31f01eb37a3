#pragma once

#include <QColor>
#include <QString>

class QWidget;

// A font as the layout gives it: Height is negative for a character height in
// pixels, as the original platform counts it.
struct TFont {
    QString Name;
    int Height = 0;
    bool Bold = false;
    bool Underline = false;
    QColor Color;
};

// Sets the font on the widget itself (children inherit it) and its colour on
// every text role.
void ApplyFont(QWidget& widget, const TFont& font);
