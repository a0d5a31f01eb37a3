#pragma once

#include "signature/FieldRules.h"
#include "ui/Unit1.h"

#include <array>
#include <span>
#include <string_view>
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
using SystemColor = TColor (*)();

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
    const char* Picture = nullptr;      // a picture or glyph (see TImage.h)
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

// Which edit of TForm1 shows which parameter of the core's table.
struct ParameterEdit {
    int Page;
    std::string_view Parameter;
    TEdit* TForm1::*Edit;
};

// clang-format off
inline constexpr std::array<ParameterEdit, 18> kParameterEdits{{
    {tessarel::Srdo1Page, "direction", &TForm1::Edit1},
    {tessarel::Srdo1Page, "refresh-time", &TForm1::Edit2},
    {tessarel::Srdo1Page, "srvt", &TForm1::Edit29},
    {tessarel::Srdo1Page, "cob-id1", &TForm1::Edit3},
    {tessarel::Srdo1Page, "cob-id2", &TForm1::Edit4},
    {tessarel::Srdo2Page, "direction", &TForm1::Edit21},
    {tessarel::Srdo2Page, "refresh-time", &TForm1::Edit22},
    {tessarel::Srdo2Page, "srvt", &TForm1::Edit30},
    {tessarel::Srdo2Page, "cob-id1", &TForm1::Edit23},
    {tessarel::Srdo2Page, "cob-id2", &TForm1::Edit24},
    {tessarel::PositionPage, "rotation-direction", &TForm1::Edit20},
    {tessarel::PositionPage, "preset-value", &TForm1::Edit17},
    {tessarel::SpeedPage, "rotation-direction", &TForm1::Edit18},
    {tessarel::SpeedPage, "preset-value", &TForm1::Edit19},
    {tessarel::SpeedPage, "speed-source", &TForm1::Edit25},
    {tessarel::SpeedPage, "integration-time", &TForm1::Edit26},
    {tessarel::SpeedPage, "multiplier", &TForm1::Edit27},
    {tessarel::SpeedPage, "divisor", &TForm1::Edit28},
}};

// The read-only edits that show an SRDO page's fixed mapping, in entry order.
inline constexpr std::array<TEdit* TForm1::*, 8> kSrdo1MappingEdits{
    &TForm1::Edit5, &TForm1::Edit6, &TForm1::Edit7, &TForm1::Edit8,
    &TForm1::Edit9, &TForm1::Edit10, &TForm1::Edit11, &TForm1::Edit12,
};
inline constexpr std::array<TEdit* TForm1::*, 4> kSrdo2MappingEdits{
    &TForm1::Edit13, &TForm1::Edit14, &TForm1::Edit15, &TForm1::Edit16,
};
// clang-format on

// The page control's page that shows settings and information; no signature.
inline constexpr int kInfoPageIndex = tessarel::kPageCount;

// The edit of one parameter; nullptr where none shows it.
constexpr TEdit* TForm1::*EditOf(int page, std::string_view parameter) {
    for (const ParameterEdit& row : kParameterEdits) {
        if (row.Page == page && row.Parameter == parameter) {
            return row.Edit;
        }
    }
    return nullptr;
}
