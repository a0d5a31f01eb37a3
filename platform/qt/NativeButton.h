#pragma once

#include "platform/qt/Native.h"

#include <QPushButton>

class TButton;

// The push button behind TButton and TBitBtn. It is never the window's default
// button, but Return and Enter press it while it has the focus, as Space does.
class NativeButton : public QPushButton {
public:
    NativeButton(QWidget* parent, TButton* control);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
