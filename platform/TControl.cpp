#include "platform/TControl.h"

// What a control without a font of its own, on no parent with one, shows.
const TFont& TControl::Font() const {
    static const TFont kDefault{"Arial", -11, false, false, TColor::Rgb(0, 0, 0)};
    for (const TControl* control = this; control; control = control->Parent()) {
        if (control->font_) {
            return *control->font_;
        }
    }
    return kDefault;
}

void TControl::ForEachShowingFont(const std::function<void(TControl& control)>& show) {
    show(*this);
    for (TComponent* component : Components()) {
        auto* child = dynamic_cast<TControl*>(component);
        if (child && !child->font_) {
            child->ForEachShowingFont(show);
        }
    }
}
