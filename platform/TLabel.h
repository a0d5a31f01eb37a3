#pragma once

#include <QLabel>

// A label that takes the size of its text. Its text is its accessible name, so
// a change of the caption is announced to assistive technology.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    // The control this label names for assistive technology.
    void SetFocusControl(QWidget* control) { setBuddy(control); }
};
