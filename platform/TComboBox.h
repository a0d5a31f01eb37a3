#pragma once

#include "platform/String.h"
#include "platform/TControl.h"

#include <vector>

// A drop-down list the user chooses from and cannot type into. OnChange fires on
// the user's selection only, not when ItemIndex is set from code.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TWinControl* parent);

    // -1: nothing selected.
    int ItemIndex() const;
    void SetItemIndex(int index);
    String Text() const;
    std::vector<String> Items() const;
    void SetItems(const std::vector<String>& items);

    TNotifyEvent OnChange;
};
