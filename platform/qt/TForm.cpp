/*
 * Puts a top-level QWidget behind TForm. SetBorderIcons turns the icon bits into window flags and
 * stores them, so that each showEvent writes the frame hints from them. A close request asks
 * OnClose for an action, which ignores the close, minimizes the window, or accepts it and hides
 * the window. Closing the application's main form also terminates the application.
 */
#include "platform/TForm.h"

#include "platform/TApplication.h"
#include "platform/qt/FixedFrameHints.h"
#include "platform/qt/Native.h"
#include "platform/qt/Picture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>

namespace {

class NativeForm : public QWidget {
public:
    NativeForm(QWidget* /*top-level*/, TForm* /*control*/) : QWidget(nullptr) {}

    // With SetBorderIcons never called, all three icons are shown.
    int borderIcons = biSystemMenu | biMinimize | biMaximize;

protected:
    void showEvent(QShowEvent* event) override {
        // Before the window is mapped: the window manager reads the frame's hints then.
        WriteFixedFrameHints(*this, borderIcons);
        QWidget::showEvent(event);
    }

    void closeEvent(QCloseEvent* event) override {
        TForm* form = Owner<TForm>(this);
        // The action is caHide unless OnClose changes it.
        TCloseAction action = TCloseAction::caHide;
        // The handler sets the action by reference; when RunHandler returns false, the close is
        // refused.
        if (form && form->OnClose && !RunHandler([&] { form->OnClose(form, action); })) {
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
        // Both actions accept the event, which hides the window.
        case TCloseAction::caHide:
        case TCloseAction::caFree:
            event->accept();
            // Application may be null; only the main form ends the application.
            if (Application && Application->MainForm() == form) {
                Application->Terminate();
            }
            return;
        }
    }
};

} // namespace

TForm::TForm(TApplication* /*owner: the application keeps the form, see CreateForm*/,
             std::string_view /*className: a name for Windows only*/)
    : TWinControl(nullptr, MakeNative<NativeForm>(nullptr, this)) {}

TForm::~TForm() = default;

void TForm::SetClientSize(int width, int height) {
    // A fixed size: the user cannot resize the window.
    NativeWidget(*this).setFixedSize(width, height);
}

void TForm::SetBorderIcons(int icons) {
    // CustomizeWindowHint gives a window only the buttons whose hints are added below.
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
    // Stored before the flags are set, so the next showEvent writes hints for these icons.
    NativeAs<NativeForm>(*this).borderIcons = icons;
    NativeWidget(*this).setWindowFlags(flags);
}

String TForm::Caption() const {
    return FromQString(NativeWidget(*this).windowTitle());
}

void TForm::SetCaption(const String& caption) {
    NativeWidget(*this).setWindowTitle(ToQString(caption));
}

void TForm::SetColor(TColor color) {
    SetColorRole(NativeWidget(*this), QPalette::Window, color);
    // The palette alone paints nothing here; auto-fill makes the widget fill its background with
    // the Window role.
    NativeWidget(*this).setAutoFillBackground(true);
}

void TForm::SetIcon(std::string_view picture) {
    NativeWidget(*this).setWindowIcon(QIcon(QPixmap::fromImage(ReadPicture(picture))));
}

void TForm::Show() {
    NativeWidget(*this).show();
}

void TForm::Hide() {
    NativeWidget(*this).hide();
}

void TForm::Close() {
    NativeWidget(*this).close();
}

void TForm::SetTabChain(std::span<TWinControl* const> chain) {
    // Links neighbouring pairs: three controls make two calls, and a chain of zero or one control
    // changes nothing.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(&FocusWidget(*chain[i - 1]), &FocusWidget(*chain[i]));
    }
}
