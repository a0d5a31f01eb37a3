#pragma once

#include "platform/String.h"
#include "platform/TControl.h"

#include <functional>
#include <span>
#include <string_view>

class TApplication;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

// A top-level window with a fixed frame. Left and Top (TControl) are those of the
// outer frame, as the window manager places it; Width and Height those of the client
// area.
class TForm : public TWinControl {
public:
    // The application keeps the form (TApplication::CreateForm); owner is only
    // for the original's signature. className is the name scripts find the window by
    // on Windows, the form's class.
    explicit TForm(TApplication* owner) : TForm(owner, "TForm") {}
    TForm(TApplication* owner, std::string_view className);
    ~TForm() override;

    void SetClientSize(int width, int height);
    void SetBorderIcons(int icons);
    String Caption() const;
    void SetCaption(const String& caption);
    void SetColor(TColor color);
    // picture names a resource (see TImage.h).
    void SetIcon(std::string_view picture);

    void Show();
    void Hide();
    // Asks the form to close, as the frame's close button does: OnClose decides.
    void Close();
    bool CanFocus() const override { return false; }

    // The order in which Tab visits the form's controls (see TabOrder.h); each
    // control without a tab stop is passed over.
    void SetTabChain(std::span<TWinControl* const> chain);

    // Prints the client area as it is on the screen, one copy of one page on the
    // current printer (TPrinterSetupDialog), scaled from 96 dots per inch to the
    // printer's, at the top-left corner of the printable area. Throws Exception when
    // the printer cannot print.
    void Print();

    // Fired by TApplication::CreateForm once the form is built.
    TNotifyEvent OnCreate;
    // Fired when the form is asked to close; Action preset to caHide, caNone keeps
    // it open, and so does an error escaping the handler.
    TCloseEvent OnClose;
};
