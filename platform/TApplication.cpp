/*
 * Sets the global Application pointer for the object's lifetime and runs the main form's event
 * loop. It fires OnCreate through RunHandler. Whatever is caught becomes an error box, which goes
 * to the hook when one is set.
 */
#include "platform/TApplication.h"

#include "platform/TForm.h"

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : impl_(StartBackend(argc, argv)) {
    Application = this;
}

TApplication::~TApplication() {
    // The forms are destroyed here, while Application is still set and impl_ still exists.
    forms_.clear();
    Application = nullptr;
}

void TApplication::Run() {
    // Without any form, Run returns at once and no loop runs.
    if (TForm* form = MainForm()) {
        form->Show();
        RunEventLoop();
    }
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
    forms_.push_back(std::move(form));
}

void TApplication::FireCreate(TForm& form) {
    if (form.OnCreate) {
        RunHandler([&] { form.OnCreate(&form); });
    }
}

void TApplication::ShowException(const Exception& error) {
    const ErrorBox box{Title(), String::FromUtf8(error.Message())};
    if (errorBoxHook_) {
        errorBoxHook_(box);
    } else {
        ShowErrorBox(box);
    }
}

void TApplication::HandleException() noexcept {
    try {
        try {
            // Rethrows the exception in flight so the inner handlers can sort it; this needs an
            // active exception, or std::terminate is called.
            throw;
        } catch (const Exception& error) {
            ShowException(error);
        } catch (const std::exception& error) {
            ShowException(Exception(error.what()));
        } catch (...) {
            // An unknown thrown object gives an Exception with an empty message.
            ShowException(Exception(""));
        }
    } catch (...) {
        // The error box itself failed (no memory): nothing more can be shown.
    }
}
