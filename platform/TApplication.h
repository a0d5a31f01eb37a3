#pragma once

#include "platform/Exception.h"

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QMessageBox;
class TForm;

// The application object: owns the Qt application and the forms, runs the
// message loop and shows errors that escape handlers in the error box.
class TApplication {
public:
    // Replaces the modal error box, e.g. in tests that record what would be shown.
    using ErrorBoxHook = std::function<void(QMessageBox& box)>;

    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Start-up hook of the platform; Qt is already set up when the object exists.
    void Initialize() {}

    // Qt gives every top-level window its own task-bar entry; the flag is kept
    // for the start-up order of the program.
    bool MainFormOnTaskBar = false;

    // Makes a form owned by the application and stores it in reference before its
    // OnCreate runs. An error in OnCreate is shown and the form stays; an error
    // while the form is built empties reference and is passed on.
    template <class TFormClass> void CreateForm(TFormClass*& reference);

    // Shows the main form and dispatches events until the main form closes.
    void Run();

    void ShowException(const Exception& error);
    // For use inside a catch block: shows whatever was thrown, with the message of
    // an Exception or a standard exception; any other object gives an error box
    // without text. Never throws.
    void HandleException() noexcept;

    QString Title() const;
    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
    void SetErrorBoxHook(ErrorBoxHook hook) { errorBoxHook_ = std::move(hook); }

private:
    void Adopt(std::unique_ptr<TForm> form);
    void FireCreate(TForm& form);

    QApplication qt_;
    ErrorBoxHook errorBoxHook_;
    std::vector<std::unique_ptr<TForm>> forms_; // destroyed before qt_
};

// The one application object, set while it exists.
extern TApplication* Application;

// Runs one event handler; what escapes it is shown in the error box and the
// event loop goes on. Returns false when the handler failed.
template <class Handler> bool RunHandler(Handler&& handler) noexcept {
    try {
        handler();
        return true;
    } catch (...) {
        Application->HandleException();
        return false;
    }
}

template <class TFormClass> void TApplication::CreateForm(TFormClass*& reference) {
    try {
        auto form = std::make_unique<TFormClass>(this);
        reference = form.get();
        Adopt(std::move(form));
    } catch (...) {
        reference = nullptr;
        throw;
    }
    FireCreate(*reference);
}
