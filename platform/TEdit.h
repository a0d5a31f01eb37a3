#pragma once

#include "platform/String.h"
#include "platform/TControl.h"

// A single-line edit. OnExit fires when the focus moves to another control of the
// same window (Tab, Shift+Tab, a click), before that control's own event; not when
// the window loses activation or a popup opens.
class TEdit : public TWinControl {
public:
    explicit TEdit(TWinControl* parent);

    String Text() const;
    void SetText(const String& text);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    void SetColor(TColor color);
    // Selects the whole text, so that what is typed next replaces it.
    void SelectAll();

    TNotifyEvent OnExit;
};
