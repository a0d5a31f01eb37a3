#pragma once

#include "platform/String.h"
#include "platform/TControl.h"

// A frame with a caption; children are placed relative to its top-left corner.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TWinControl* parent);

    String Caption() const;
    void SetCaption(const String& caption);
    bool CanFocus() const override { return false; }
};
