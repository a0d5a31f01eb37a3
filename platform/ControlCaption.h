#pragma once

#include <QString>

class QWidget;

// Sets the caption of any control that has one (label, button, frame, page),
// the one operation the language routine needs for all of them. Throws
// Exception for a control without a caption.
void SetControlCaption(QWidget& control, const QString& caption);

// The control of that designer name among the window's children; throws
// Exception when there is none.
QWidget& FindControl(QWidget& window, const QString& name);
