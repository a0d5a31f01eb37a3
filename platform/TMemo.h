#pragma once

#include "platform/String.h"
#include "platform/TControl.h"

// A borderless multi-line edit: every line centred, wrapped at the right edge, no
// scroll bars. Tab moves the focus on instead of being typed; Return starts a new
// line.
class TMemo : public TWinControl {
public:
    explicit TMemo(TWinControl* parent);

    String Text() const;
    void SetText(const String& text);
    void SetColor(TColor color);
};
