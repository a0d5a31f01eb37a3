#pragma once

#include "platform/TButton.h"

// A push button with a picture. The glyph holds the normal and the disabled
// image side by side; its bottom-left pixel's colour is drawn transparent.
class TBitBtn : public TButton {
public:
    explicit TBitBtn(QWidget* parent) : TButton(parent) {}

    void SetGlyph(const QString& resourcePath, int numGlyphs);
};
