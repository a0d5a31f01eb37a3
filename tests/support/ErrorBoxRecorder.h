#pragma once

#include "platform/TApplication.h"

#include <vector>

// Records the error boxes the application would show, instead of opening them.
class ErrorBoxRecorder {
public:
    ErrorBoxRecorder() {
        Application->SetErrorBoxHook([this](const ErrorBox& box) { shown.push_back(box); });
    }
    ~ErrorBoxRecorder() { Application->SetErrorBoxHook({}); }
    ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
    ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

    std::vector<ErrorBox> shown;
};
