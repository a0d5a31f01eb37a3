#pragma once

#include "platform/TFont.h"
#include "platform/TNotifyEvent.h"

#include <QWidget>

class TApplication;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

// A top-level window with a fixed frame; Top and Left are those of the outer
// frame, as the window manager places it.
class TForm : public QWidget {
public:
    explicit TForm(TApplication* owner);

    void SetClientSize(int width, int height);
    void SetBorderIcons(int icons);
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    QString Caption() const { return windowTitle(); }
    void SetColor(const QColor& color);
    void SetFont(const TFont& font) { ApplyFont(*this, font); }
    void SetIcon(const QString& resourcePath);
    // Prints the client area as it is on the screen, one page on the current
    // printer (Printer()), scaled from 96 dots per inch to the printer's.
    // Throws Exception when the printer cannot print.
    void Print();

    int Top() const { return frameGeometry().y(); }
    int Left() const { return frameGeometry().x(); }
    void SetTop(int top) { move(Left(), top); }
    void SetLeft(int left) { move(left, Top()); }

    // Fired by TApplication::CreateForm once the form is built.
    TNotifyEvent OnCreate;
    // Fired when the form is asked to close; Action preset to caHide, caNone keeps
    // it open, and so does an error escaping the handler.
    TCloseEvent OnClose;

protected:
    void closeEvent(QCloseEvent* event) override;
};
