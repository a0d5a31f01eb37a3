/*
 * Connects the clicked signal to OnClick, run through RunHandler so an escaping error is shown.
 */
#include "platform/TButton.h"

#include "platform/TApplication.h"

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick) {
            RunHandler([&] { OnClick(this); });
        }
    });
}
