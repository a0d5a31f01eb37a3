/*
 * Shows a picture in an owner-drawn static window whose Impl owns one bitmap. Each draw fills the
 * control's background, then blends the bitmap over it at its own size from the top-left corner,
 * without scaling or clipping to the control. SetPicture frees the previous bitmap before taking
 * the new one and asks for a redraw.
 */
#include "platform/TImage.h"

#include "platform/win32/Native.h"
#include "platform/win32/Picture.h"

namespace {

struct NativeImage : TControl::Impl {
    using Impl::Impl;
    ~NativeImage() override {
        if (picture) {
            DeleteObject(picture);
        }
    }

    void OnDrawItem(TControl& control, const DRAWITEMSTRUCT& item) override {
        FillBackground(item.hDC, item.rcItem, control);
        if (!picture) {
            return;
        }
        const SIZE size = BitmapSize(picture);
        HDC source = CreateCompatibleDC(item.hDC);
        HGDIOBJ held = SelectObject(source, picture);
        // AC_SRC_ALPHA with a constant alpha of 255 weighs each pixel by its own alpha, so fully
        // transparent pixels leave the background filled above.
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(item.hDC, 0, 0, size.cx, size.cy, source, 0, 0, size.cx, size.cy, blend);
        SelectObject(source, held);
        DeleteDC(source);
    }

    HBITMAP picture = nullptr;
};

} // namespace

TImage::TImage(TWinControl* parent)
    : TControl(parent, MakeNative<NativeImage>(parent, L"STATIC", WS_VISIBLE | SS_OWNERDRAW)) {}

void TImage::SetPicture(std::string_view picture) {
    auto& image = static_cast<NativeImage&>(Native());
    if (image.picture) {
        DeleteObject(image.picture);
    }
    // ReadPicture may return nullptr; OnDrawItem then draws only the background.
    image.picture = ReadPicture(picture);
    InvalidateRect(image.window, nullptr, TRUE);
}
