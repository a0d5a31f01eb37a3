#include "platform/TApplication.h"

#include "platform/TForm.h"
#include "platform/qt/Native.h"

#include <QApplication>
#include <QMessageBox>

struct TApplication::Impl {
    Impl(int& argc, char** argv) : qt(argc, argv), title(QApplication::applicationName()) {}
    QApplication qt;
    QString title; // the program file's name until set
};

TApplication::TApplication(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {
    // Only the main form's close ends the program, as the original platform does.
    QApplication::setQuitOnLastWindowClosed(false);
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    Application = nullptr;
}

void TApplication::Run() {
    if (TForm* form = MainForm()) {
        form->Show();
        QApplication::exec();
    }
}

void TApplication::ProcessMessages() {
    QApplication::processEvents();
}

void TApplication::Terminate() {
    QCoreApplication::quit();
}

String TApplication::Title() const {
    return FromQString(impl_->title);
}

void TApplication::SetTitle(const String& title) {
    impl_->title = ToQString(title);
}

void TApplication::ShowErrorBox(const ErrorBox& box) {
    QMessageBox message(QMessageBox::Critical, ToQString(box.caption), ToQString(box.text),
                        QMessageBox::Ok);
    message.exec();
}
