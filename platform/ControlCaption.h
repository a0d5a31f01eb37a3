#pragma once

#include "platform/String.h"

#include <string_view>

class TComponent;
class TControl;

// Sets the caption of any control that has one (label, button, frame, page), the one
// operation the language routine needs for all of them. Throws Exception for a
// control without a caption.
void SetControlCaption(TControl& control, const String& caption);

// The control of that designer name among the owner's components; throws Exception
// when there is none.
TControl& FindControl(const TComponent& owner, std::string_view name);
