#pragma once

#include "platform/Exception.h"
#include "platform/String.h"

#include <functional>
#include <memory>
#include <vector>

class TForm;

// What the error box shows: the error icon, the application's title as its caption,
// the message.
struct ErrorBox {
    String caption;
    String text;
};

// The application object: owns the backend's application and the forms, runs the
// message loop and shows errors that escape handlers in the error box.
class TApplication {
public:
    // Replaces the modal error box, e.g. in tests that record what would be shown.
    using ErrorBoxHook = std::function<void(const ErrorBox& box)>;

    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Start-up hook of the platform; the backend is set up when the object exists.
    void Initialize() {}

    // Every top-level window has its own task-bar entry; the flag is kept for the
    // start-up order of the program.
    bool MainFormOnTaskBar = false;

    // Makes a form owned by the application and stores it in reference before its
    // OnCreate runs. An error in OnCreate is shown and the form stays; an error
    // while the form is built empties reference and is passed on.
    template <class TFormClass> void CreateForm(TFormClass*& reference);

    // Shows the main form and dispatches events until the main form closes.
    void Run();
    // Handles the events that are waiting, then returns.
    void ProcessMessages();
    // Ends the message loop (the main form's close does).
    void Terminate();

    void ShowException(const Exception& error);
    // For use inside a catch block: shows whatever was thrown, with the message of
    // an Exception or a standard exception; any other object gives an error box
    // without text. Never throws.
    void HandleException() noexcept;

    String Title() const;
    void SetTitle(const String& title);
    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
    void SetErrorBoxHook(ErrorBoxHook hook) { errorBoxHook_ = std::move(hook); }

    struct Impl;

private:
    // The backend's own part, whose type only the backend knows, so it destroys it too.
    using ImplPointer = std::unique_ptr<Impl, void (*)(Impl*)>;

    // Sets up the backend for this process.
    static ImplPointer StartBackend(int& argc, char** argv);
    // The backend's event loop, with the main form shown.
    void RunEventLoop();

    void Adopt(std::unique_ptr<TForm> form);
    void FireCreate(TForm& form);
    // The backend's modal error box.
    void ShowErrorBox(const ErrorBox& box);

    ImplPointer impl_;
    ErrorBoxHook errorBoxHook_;
    std::vector<std::unique_ptr<TForm>> forms_; // destroyed before impl_
};

// The one application object, set while it exists.
extern TApplication* Application;

// Runs one event handler; what escapes it is shown in the error box and the event
// loop goes on. Returns false when the handler failed.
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
