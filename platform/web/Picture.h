#pragma once

#include <emscripten/val.h>
#include <string_view>

// A picture (see TImage.h) as a data URL the page's elements show; the resources are
// built into the program, so nothing is fetched. An empty text for one that cannot
// be read.
emscripten::val PictureUrl(std::string_view picture);
