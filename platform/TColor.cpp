/*
 * Reads the button and base colours from the application palette and sets one colour role on a
 * widget.
 */
#include "platform/TColor.h"

#include <QApplication>
#include <QWidget>

QColor clBtnFace() {
    return QApplication::palette().color(QPalette::Button);
}

QColor clWindow() {
    return QApplication::palette().color(QPalette::Base);
}

void SetColorRole(QWidget& widget, QPalette::ColorRole role, const QColor& color) {
    // The widget's palette is copied, changed and set back whole.
    QPalette colors = widget.palette();
    colors.setColor(role, color);
    widget.setPalette(colors);
}
