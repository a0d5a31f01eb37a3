#pragma once

#include "platform/web/Native.h"

class TButton;

// The button behind TButton and TBitBtn: the glyph if there is one, then the caption.
// The browser presses it on a click, Space and Enter; it is never the window's
// default button.
struct NativePushButton : TControl::Impl {
    explicit NativePushButton(const TWinControl* parent);

    bool OnEvent(TControl& control, std::string_view type, const emscripten::val& event) override;

    emscripten::val glyph = emscripten::val::undefined();
    emscripten::val caption = emscripten::val::undefined();
};
