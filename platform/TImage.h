#pragma once

#include "platform/TControl.h"

#include <string_view>

// A picture drawn at its own size at the top-left corner of the box.
//
// Pictures are named: a plain name ("logo.png") is one of the program's resources
// (resources/), which each backend finds its own way; a name with a slash is a file.
// The suffix says the format.
class TImage : public TControl {
public:
    explicit TImage(TWinControl* parent);

    void SetPicture(std::string_view picture);
};
