/*
 * Turns a picture name into GDI bitmaps and icons. A name without a slash is looked up among the
 * pictures built into the program, and any other name is loaded as a BMP file. Both give
 * straight-alpha 0xAARRGGBB pixels, which MakeBitmap copies into a top-down 32-bit DIB section.
 * ReadPicture has them premultiplied for AlphaBlend, while ReadIcon keeps them straight.
 */
#include "platform/win32/Picture.h"

#include "platform/String.h"
#include "platform/win32/EmbeddedPictures.h"
#include "platform/win32/Native.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // not premultiplied
};

bool FromEmbedded(std::string_view picture, Pixels& pixels) {
    for (const EmbeddedPicture& embedded : kEmbeddedPictures) {
        if (embedded.name == picture) {
            pixels.width = embedded.width;
            pixels.height = embedded.height;
            // Copies width × height pixels; e.g. a 16×16 picture gives 256.
            pixels.argb.assign(embedded.pixels,
                               embedded.pixels + static_cast<std::size_t>(embedded.width) *
                                                     static_cast<std::size_t>(embedded.height));
            return true;
        }
    }
    return false;
}

// A BMP file, read opaque.
bool FromFile(std::string_view picture, Pixels& pixels) {
    const String path = String::FromUtf8(picture);
    auto* bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, Wide(path), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!bitmap) {
        return false;
    }
    const SIZE size = BitmapSize(bitmap);
    BITMAPINFO info = TopDown32(size.cx, size.cy);
    pixels.width = size.cx;
    pixels.height = size.cy;
    // One uint32 per pixel, because TopDown32 asks GetDIBits for 32 bits in top-down rows,
    // whatever the file's depth.
    pixels.argb.resize(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(size.cy), pixels.argb.data(),
                               &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    for (std::uint32_t& pixel : pixels.argb) {
        // The alpha byte from GetDIBits is overwritten, so every pixel read from a file is opaque.
        pixel |= 0xFF000000u;
    }
    // The read succeeds only when every row arrived; pixels is filled either way.
    return rows == size.cy;
}

bool Read(std::string_view picture, Pixels& pixels) {
    // A slash marks a path: "logo.png" is looked up among the built-in pictures, while
    // "pictures/logo.bmp" is read from disk.
    return picture.find('/') == std::string_view::npos ? FromEmbedded(picture, pixels)
                                                       : FromFile(picture, pixels);
}

HBITMAP MakeBitmap(const Pixels& pixels, bool premultiplied) {
    const BITMAPINFO info = TopDown32(pixels.width, pixels.height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
        return nullptr;
    }
    auto* out = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < pixels.argb.size(); ++i) {
        const std::uint32_t pixel = pixels.argb[i];
        const std::uint32_t alpha = pixel >> 24;
        // Opaque pixels need no scaling, since 255 × c / 255 = c.
        if (!premultiplied || alpha == 0xFF) {
            out[i] = pixel;
            continue;
        }
        // Each channel is scaled by alpha / 255 with integer division; e.g. red 200 at alpha 128
        // gives 200 × 128 / 255 = 100.
        auto scaled = [&](int shift) { return ((pixel >> shift & 0xFF) * alpha / 255) << shift; };
        out[i] = (alpha << 24) | scaled(16) | scaled(8) | scaled(0);
    }
    return bitmap;
}

} // namespace

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP description{};
    GetObjectW(bitmap, sizeof description, &description);
    // The height is taken as its absolute value, so a top-down bitmap also gives a positive size.
    return {description.bmWidth, std::abs(description.bmHeight)};
}

HBITMAP ReadPicture(std::string_view picture) {
    Pixels pixels;
    return Read(picture, pixels) ? MakeBitmap(pixels, true) : nullptr;
}

HICON ReadIcon(std::string_view picture) {
    Pixels pixels;
    if (!Read(picture, pixels)) {
        return nullptr;
    }
    HBITMAP colour = MakeBitmap(pixels, false);
    // The alpha channel says what is transparent; the mask is all drawn.
    const std::vector<std::uint16_t> maskBits(static_cast<std::size_t>((pixels.width + 15) / 16) *
                                                  static_cast<std::size_t>(pixels.height),
                                              0);
    HBITMAP mask = CreateBitmap(pixels.width, pixels.height, 1, 1, maskBits.data());
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = colour && mask ? CreateIconIndirect(&info) : nullptr;
    // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not an icon was
    // made.
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}
