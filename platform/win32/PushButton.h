#pragma once

#include "platform/win32/Native.h"

class TButton;

// The push button behind TButton and TBitBtn, drawn by the backend so that its text
// has the font's colour: the caption, after the glyph if there is one, centred. It is
// never the window's default button.
struct NativePushButton : TControl::Impl {
    using Impl::Impl;
    ~NativePushButton() override;

    void OnCommand(TControl& control, WORD code) override;
    bool OnMessage(TControl& control, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) override;
    void OnDrawItem(TControl& control, const DRAWITEMSTRUCT& item) override;

    // The normal and the disabled image side by side, transparent where the glyph's
    // transparent colour was; nullptr for none.
    HBITMAP glyph = nullptr;
    int glyphCount = 0;
};

// windowClass: one of the system's button under another name.
std::unique_ptr<TControl::Impl> MakePushButton(TWinControl* parent, const wchar_t* windowClass);

// What a click on the button does: its OnClick, with an error shown in the error box.
void PressButton(TButton& button);
