#include "platform/TApplication.h"

#include "platform/qt/Native.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler messagesBefore = nullptr;

// Qt ends a program it can give no display with an abort and advice to reinstall it;
// this says plainly what is missing and fails with status 1 instead.
void ReportNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        messagesBefore(type, context, message);
        return;
    }
    std::fputs("tessarel: no display could be opened\n", stderr);
    std::_Exit(1);
}

// Holds that report for as long as the toolkit's application is made.
struct NoDisplayReport {
    NoDisplayReport() { messagesBefore = qInstallMessageHandler(&ReportNoDisplay); }
    void End() { qInstallMessageHandler(messagesBefore); }
};

} // namespace

struct TApplication::Impl {
    Impl(int& argc, char** argv) : qt(argc, argv), title(QApplication::applicationName()) {
        noDisplayReport.End();
    }
    NoDisplayReport noDisplayReport; // before qt, which it watches
    QApplication qt;
    QString title; // the program file's name until set
};

TApplication::ImplPointer TApplication::StartBackend(int& argc, char** argv) {
    ImplPointer impl(new Impl(argc, argv), [](Impl* made) { delete made; });
    // Only the main form's close ends the program, as the original platform does.
    QApplication::setQuitOnLastWindowClosed(false);
    return impl;
}

void TApplication::RunEventLoop() {
    QApplication::exec();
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
