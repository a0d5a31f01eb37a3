#pragma once

#include <QImage>
#include <string_view>

// Reads a picture by the layer's name for it (see TImage.h), in the format its
// suffix names. Naming the format keeps Qt from loading every image plugin to guess
// it, which costs start-up time.
QImage ReadPicture(std::string_view picture);
