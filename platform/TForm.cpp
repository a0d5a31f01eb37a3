/*
 * Sets up the top-level window's fixed size, frame buttons, background and icon. Closing goes
 * through OnClose, whose action decides whether the window stays, minimizes or closes. Closing the
 * main form quits the application.
 */
#include "platform/TForm.h"

#include "platform/Picture.h"
#include "platform/TApplication.h"
#include "platform/TColor.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPixmap>

TForm::TForm(TApplication* /*owner: the application keeps the form, see CreateForm*/)
    : QWidget(nullptr) {}

void TForm::SetClientSize(int width, int height) {
    // A fixed size also means the user cannot resize the window.
    setFixedSize(width, height);
}

void TForm::SetBorderIcons(int icons) {
    // CustomizeWindowHint with only the title hint leaves just the buttons added below;
    // biSystemMenu | biMinimize (3) gives close and minimize but no maximize.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons & biSystemMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (icons & biMinimize) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (icons & biMaximize) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    setWindowFlags(flags);
}

void TForm::SetColor(const QColor& color) {
    SetColorRole(*this, QPalette::Window, color);
    // Without autoFillBackground the Window role set above would not be painted behind the form.
    setAutoFillBackground(true);
}

void TForm::SetIcon(const QString& resourcePath) {
    setWindowIcon(QIcon(QPixmap::fromImage(ReadPicture(resourcePath))));
}

void TForm::closeEvent(QCloseEvent* event) {
    TCloseAction action = TCloseAction::caHide;
    // A handler that throws keeps the form open, overriding any action it set before failing.
    if (OnClose && !RunHandler([&] { OnClose(this, action); })) {
        action = TCloseAction::caNone;
    }
    switch (action) {
    case TCloseAction::caNone:
        event->ignore();
        return;
    case TCloseAction::caMinimize:
        event->ignore();
        showMinimized();
        return;
    case TCloseAction::caHide:
    // caFree is handled like caHide here; the form is not destroyed.
    case TCloseAction::caFree:
        event->accept();
        // Only the main form ends the event loop; another form is just closed. The Application
        // check covers a close after the application object is gone.
        if (Application && Application->MainForm() == this) {
            QCoreApplication::quit();
        }
        return;
    }
}
