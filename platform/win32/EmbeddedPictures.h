#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// A picture of resources/, built into the program (embed_pictures.py).
struct EmbeddedPicture {
    std::string_view name; // the file name, e.g. "logo.png"
    int width;
    int height;
    const std::uint32_t* pixels; // 0xAARRGGBB, row by row from the top, not premultiplied
};

extern const std::span<const EmbeddedPicture> kEmbeddedPictures;
