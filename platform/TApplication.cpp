#include "platform/TApplication.h"

#include "platform/TForm.h"

#include <QMessageBox>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : qt_(argc, argv) {
    // Only the main form's close ends the program, as the original platform does.
    QApplication::setQuitOnLastWindowClosed(false);
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    Application = nullptr;
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
    forms_.push_back(std::move(form));
}

void TApplication::FireCreate(TForm& form) {
    if (form.OnCreate) {
        RunHandler([&] { form.OnCreate(&form); });
    }
}

void TApplication::Run() {
    if (TForm* form = MainForm()) {
        form->show();
        QApplication::exec();
    }
}

QString TApplication::Title() const {
    return QApplication::applicationName();
}

void TApplication::ShowException(const Exception& error) {
    QMessageBox box(QMessageBox::Critical, Title(), QString::fromStdString(error.Message()),
                    QMessageBox::Ok);
    if (errorBoxHook_) {
        errorBoxHook_(box);
    } else {
        box.exec();
    }
}

void TApplication::HandleException() noexcept {
    try {
        try {
            throw;
        } catch (const Exception& error) {
            ShowException(error);
        } catch (const std::exception& error) {
            ShowException(Exception(error.what()));
        } catch (...) {
            ShowException(Exception(""));
        }
    } catch (...) {
        // The error box itself failed (no memory): nothing more can be shown.
    }
}
