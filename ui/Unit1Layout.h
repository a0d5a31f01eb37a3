#pragma once

#include "ui/Unit1.h"

#include <QColor>
#include <span>
#include <variant>

// The layout description of TForm1: the window's own settings and one row per
// control, in the order of the window's tables (parents before their children).

// Which member a row makes; the member's type is the control's kind.
using ControlMember =
    std::variant<TPageControl * TForm1::*, TTabSheet * TForm1::*, TLabel * TForm1::*,
                 TEdit * TForm1::*, TGroupBox * TForm1::*, TButton * TForm1::*, TBitBtn * TForm1::*,
                 TComboBox * TForm1::*, TMemo * TForm1::*, TImage * TForm1::*,
                 TPrinterSetupDialog * TForm1::*>;

enum class TextKind {
    NoText,    // the control has no text
    Fixed,     // the same in both languages, never changed
    Catalogue, // replaced by the text catalogue's entry before the window is shown
    Result,    // replaced by every calculation pass
    Default,   // a parameter field's starting text, edited by the user
};

using NotifyHandler = void (TForm1::*)(TObject* Sender);
using SystemColor = QColor (*)();

struct ControlDescription {
    ControlMember Member;
    const char* Name;
    const char* Parent; // "Form1" is the window itself
    int Left, Top;
    int Width, Height; // 0 × 0: takes the size of its text, or the page control's
    const char* Text;
    TextKind Kind;
    int TabOrder;                       // within the parent; -1: takes no focus
    bool TabStop;                       // false: Tab passes over it, a click still focuses it
    bool ReadOnly;                      // edits only
    SystemColor Color;                  // nullptr: the parent's
    const TFont* Font;                  // nullptr: the parent's
    NotifyHandler OnEvent;              // OnExit, OnChange or OnClick, whichever the kind has
    const char* FocusControl = nullptr; // labels: the control the label names
    const char* Picture = nullptr;      // resource path of a picture or glyph
    int NumGlyphs = 0;
    const char* Items = nullptr; // drop-down list: the items, one a line
};

struct FormDescription {
    const char* Caption;
    int ClientWidth, ClientHeight;
    int BorderIcons;
    SystemColor Color;
    const TFont& Font;
    const char* Icon;
    const char* ActivePage; // FormCreate selects the first page all the same
    void (TForm1::*OnCreate)(TObject* Sender);
    void (TForm1::*OnClose)(TObject* Sender, TCloseAction& Action);
};

const FormDescription& Form1Settings();
std::span<const ControlDescription> Form1Layout();
