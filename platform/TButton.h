#pragma once

#include "platform/TNotifyEvent.h"

#include <QPushButton>

// A push button; it is never the window's default button.
class TButton : public QPushButton {
public:
    explicit TButton(QWidget* parent);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }

    TNotifyEvent OnClick;
};
