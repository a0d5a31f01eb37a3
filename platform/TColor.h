#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// The colours the layout names: system colours follow the style's palette.
QColor clBtnFace();
QColor clWindow();
inline const QColor clNavy{0, 0, 128};

// Sets one colour role of the widget; its children inherit it.
void SetColorRole(QWidget& widget, QPalette::ColorRole role, const QColor& color);
