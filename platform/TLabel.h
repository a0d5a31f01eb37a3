#pragma once

#include "platform/String.h"
#include "platform/TControl.h"

// A label that takes the size of its text. Its text is its accessible name, so a
// change of the caption is announced to assistive technology.
class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);

    String Caption() const;
    void SetCaption(const String& caption);
    // The control this label names for assistive technology.
    TWinControl* FocusControl() const noexcept { return focusControl_; }
    void SetFocusControl(TWinControl* control);
    // What the label is, for assistive technology, when its text alone does not say
    // (a result value: its frame's caption).
    void SetDescription(const String& description);

private:
    TWinControl* focusControl_ = nullptr;
};
