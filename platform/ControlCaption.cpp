/*
 * Sets captions on the toolkit's captioned controls and looks controls up by name; both throw
 * Exception rather than return null or ignore the request.
 */
#include "platform/ControlCaption.h"

#include "platform/Exception.h"
#include "platform/TButton.h"
#include "platform/TGroupBox.h"
#include "platform/TLabel.h"
#include "platform/TPageControl.h"

#include <string>

void SetControlCaption(TControl& control, const String& caption) {
    // Each type that has a caption is tried in turn by dynamic_cast. A type not listed here
    // reaches the throw.
    if (auto* label = dynamic_cast<TLabel*>(&control)) {
        label->SetCaption(caption);
    } else if (auto* button = dynamic_cast<TButton*>(&control)) {
        button->SetCaption(caption);
    } else if (auto* frame = dynamic_cast<TGroupBox*>(&control)) {
        frame->SetCaption(caption);
    } else if (auto* page = dynamic_cast<TTabSheet*>(&control)) {
        page->SetCaption(caption);
    } else {
        throw Exception("control has no caption: " + control.Name());
    }
}

TControl& FindControl(const TComponent& owner, std::string_view name) {
    // A component of that name that is not a control also casts to null, so it is reported the
    // same way as a missing name.
    auto* control = dynamic_cast<TControl*>(owner.FindComponent(name));
    if (control == nullptr) {
        throw Exception("no control named " + std::string(name));
    }
    return *control;
}
