#pragma once

#include <string_view>
#include <windows.h>

// Pictures by the layer's name for them (see TImage.h): one built into the program
// (EmbeddedPictures.h) by its file name, or a BMP file by its path.

// A 32-bit top-down DIB section with premultiplied alpha, for AlphaBlend; nullptr
// when there is no such picture. The caller deletes it.
HBITMAP ReadPicture(std::string_view picture);
// The picture as an icon; nullptr when there is none. The caller destroys it.
HICON ReadIcon(std::string_view picture);
// The size of a bitmap.
SIZE BitmapSize(HBITMAP bitmap);
