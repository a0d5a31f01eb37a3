#pragma once

#include "platform/TApplication.h"

#include <QMessageBox>
#include <QString>
#include <vector>

// Records the error boxes the application would show, instead of opening them.
class ErrorBoxRecorder {
public:
    struct Shown {
        QMessageBox::Icon icon;
        QString caption;
        QString text;
    };

    ErrorBoxRecorder() {
        Application->SetErrorBoxHook([this](QMessageBox& box) {
            shown.push_back({box.icon(), box.windowTitle(), box.text()});
        });
    }
    ~ErrorBoxRecorder() { Application->SetErrorBoxHook({}); }
    ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
    ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

    std::vector<Shown> shown;
};
