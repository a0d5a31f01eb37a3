#pragma once

#include "platform/qt/Native.h"

#include <QPushButton>

class TButton;

// The push button behind TButton and TBitBtn.
class NativeButton : public QPushButton {
public:
    NativeButton(QWidget* parent, TButton* control);
};
