#pragma once

#include "platform/String.h"
#include "platform/TControl.h"

// A push button; it is never the window's default button. A click, Space or Enter
// while it has the focus fires OnClick.
class TButton : public TWinControl {
public:
    explicit TButton(TWinControl* parent);

    String Caption() const;
    void SetCaption(const String& caption);

    TNotifyEvent OnClick;

protected:
    TButton(TWinControl* parent, std::unique_ptr<Impl> impl);
};
