/*
 * Describes Form1 as data: the window's own settings and an ordered table of control rows giving
 * member, name, parent, bounds, text, text kind, tab order and a few extras, with builders for the
 * row shapes the pages repeat. A parameter edit's starting text comes from its page's field rule,
 * and a mapping edit's from a hex text computed at compile time from the SRDO page's fixed
 * mapping. Static checks tie edits to parameters one-to-one and the mapping edits to the mapping
 * lengths. The layout reader consumes the table in order and looks parents up by name.
 */
#include "ui/Unit1Layout.h"

#include "encoding/AsciiText.h"
#include "platform/Exception.h"
#include "platform/TColor.h"

namespace {

// Rows refer to these fonts by pointer through Extras, so they live at namespace scope for the
// whole run.
const TFont WindowFont{"Arial", -11, true, false, clNavy};
const TFont HeadingFont{"Arial", -11, true, true, clNavy};
const TFont ResultFont{"Arial", -16, true, false, clNavy};
const TFont CompanyNameFont{"Arial", -21, true, false, clNavy};

// NoTab is negative, which makes the reader skip SetTabOrder; Control always starts a row
// Editable, and only MappingEntry turns ReadOnly on.
constexpr int NoTab = -1;
constexpr bool Stop = true;
constexpr bool NoStop = false;
constexpr bool ReadOnly = true;
constexpr bool Editable = false;

using tessarel::kPages;

// The three checks together make parameters and edits one-to-one: every rule of every page finds
// an edit, no two table rows share an edit, and the table has exactly as many rows as there are
// rules, so none is left over.
constexpr bool EveryParameterHasOneEdit() {
    for (int page = 0; page < tessarel::kPageCount; ++page) {
        for (const tessarel::FieldRule& rule : tessarel::FieldsOfPage(page)) {
            if (EditOf(page, rule.parameter) == nullptr) {
                return false;
            }
        }
    }
    for (std::size_t i = 0; i < kParameterEdits.size(); ++i) {
        for (std::size_t j = i + 1; j < kParameterEdits.size(); ++j) {
            if (kParameterEdits[i].Edit == kParameterEdits[j].Edit) {
                return false;
            }
        }
    }
    std::size_t parameters = 0;
    for (const tessarel::PageRules& page : kPages) {
        parameters += page.fields.size();
    }
    return parameters == kParameterEdits.size();
}
static_assert(EveryParameterHasOneEdit(), "a parameter has no edit, or two share one");
// MappingTexts reads Count entries of the mapping, so each edit list and its fixed mapping must
// have the same length.
static_assert(kSrdo1MappingEdits.size() == kPages[tessarel::Srdo1Page].fixedMapping.size());
static_assert(kSrdo2MappingEdits.size() == kPages[tessarel::Srdo2Page].fixedMapping.size());

// "0x61200108": a mapping entry as its read-only edit shows it.
using MappingText = std::array<char, 11>;
// Assigning {'0', 'x'} zeroes the rest of the array, so index 10 stays NUL. The loop writes the
// lowest nibble to index 9 and the highest to index 2: for 0x61200108, digit 0 shifts by 0 and
// gives '8' at index 9, and digit 7 shifts by 28 and gives '6' at index 2.
template <std::size_t Count>
constexpr std::array<MappingText, Count> MappingTexts(std::span<const std::uint32_t> mapping) {
    std::array<MappingText, Count> texts{};
    for (std::size_t i = 0; i < Count; ++i) {
        texts[i] = {'0', 'x'};
        for (std::size_t digit = 0; digit < 8; ++digit) {
            texts[i][9 - digit] = tessarel::HexDigit(mapping[i] >> (4 * digit));
        }
    }
    return texts;
}
// Computed at compile time and kept in static storage, so the pointers MappingTextOf returns stay
// valid for the run.
constexpr auto kSrdo1MappingTexts =
    MappingTexts<kSrdo1MappingEdits.size()>(kPages[tessarel::Srdo1Page].fixedMapping);
constexpr auto kSrdo2MappingTexts =
    MappingTexts<kSrdo2MappingEdits.size()>(kPages[tessarel::Srdo2Page].fixedMapping);

// The table's texts are literals, so each ends in a NUL.
const char* DefaultTextOf(TEdit* TForm1::*edit) {
    // Finds the edit's table row, then that page's rule for the row's parameter; an edit absent
    // from the table throws out of the first Form1Layout call.
    for (const ParameterEdit& row : kParameterEdits) {
        if (row.Edit == edit) {
            for (const tessarel::FieldRule& rule : tessarel::FieldsOfPage(row.Page)) {
                if (rule.parameter == row.Parameter) {
                    return rule.defaultText.data();
                }
            }
        }
    }
    throw Exception("the layout's field shows no parameter");
}

// An edit in neither mapping list throws; the index into a list is also the index into its
// computed texts.
const char* MappingTextOf(TEdit* TForm1::*edit) {
    for (std::size_t i = 0; i < kSrdo1MappingEdits.size(); ++i) {
        if (kSrdo1MappingEdits[i] == edit) {
            return kSrdo1MappingTexts[i].data();
        }
    }
    for (std::size_t i = 0; i < kSrdo2MappingEdits.size(); ++i) {
        if (kSrdo2MappingEdits[i] == edit) {
            return kSrdo2MappingTexts[i].data();
        }
    }
    throw Exception("the layout's mapping field shows no mapping entry");
}

// Row builders for the kinds of row the pages repeat, and one for any other control.
using F = TForm1;
using enum TextKind;

// A width of 0 makes the reader set only the position.
struct Box {
    int Left, Top, Width, Height;
};

// What a few controls have and most do not.
struct Extras {
    // Every field defaults to empty, so a row names only what it has, through designated
    // initializers.
    SystemColor Color = nullptr;
    const TFont* Font = nullptr;
    NotifyHandler OnEvent = nullptr;
    const char* Picture = nullptr;
    int NumGlyphs = 0;
    const char* Items = nullptr;
};

// Fills ControlDescription positionally, so any change to its field order must be mirrored here.
ControlDescription Control(ControlMember member, const char* name, const char* parent, Box box,
                           const char* text, TextKind kind, int tabOrder, bool tabStop,
                           const Extras& extras = {}) {
    return {member,       name,        parent,         box.Left, box.Top,        box.Width,
            box.Height,   text,        kind,           tabOrder, tabStop,        Editable,
            extras.Color, extras.Font, extras.OnEvent, nullptr,  extras.Picture, extras.NumGlyphs,
            extras.Items};
}

// Tab sheets get a zero box because the reader places no bounds on them; their parent is always
// the page control.
ControlDescription Sheet(TTabSheet* F::*member, const char* name, const char* text, TextKind kind) {
    return Control(member, name, "PageControl1", {0, 0, 0, 0}, text, kind, NoTab, NoStop);
}

// A label sized by its text; focus names the control it names, if any.
ControlDescription Caption(TLabel* F::*member, const char* name, const char* parent, int left,
                           int top, TextKind kind, const char* text, const char* focus = nullptr) {
    // Width 0 leaves the label sized by its text; the focus name is resolved only in the reader's
    // Finish, so it may name a later row.
    ControlDescription row =
        Control(member, name, parent, {left, top, 0, 0}, text, kind, NoTab, NoStop);
    row.FocusControl = focus;
    return row;
}

// Headings are always Catalogue rows, so the reader never shows their design text and
// ApplyLanguage supplies it.
ControlDescription Heading(TLabel* F::*member, const char* name, const char* parent, int left,
                           int top, const char* text) {
    return Control(member, name, parent, {left, top, 0, 0}, text, Catalogue, NoTab, NoStop,
                   {.Font = &HeadingFont});
}

// A parameter's edit; its starting text is the parameter's default.
ControlDescription Field(TEdit* F::*member, const char* name, const char* parent, int left, int top,
                         int width, int tabOrder) {
    // Height 22 and the window colour; EditExit is bound so that leaving the edit reruns the
    // calculation.
    return Control(member, name, parent, {left, top, width, 22}, DefaultTextOf(member), Default,
                   tabOrder, Stop, {.Color = clWindow, .OnEvent = &F::EditExit});
}

// A read-only edit showing one entry of an SRDO page's fixed mapping.
ControlDescription MappingEntry(TEdit* F::*member, const char* name, const char* parent, int left,
                                int top, int tabOrder) {
    // The edit keeps a tab order number, but NoStop keeps Tab from stopping on it.
    ControlDescription row =
        Control(member, name, parent, {left, top, 97, 22}, MappingTextOf(member), Fixed, tabOrder,
                NoStop, {.Color = clBtnFace});
    row.ReadOnly = ReadOnly;
    return row;
}

// A control's member and its designer name, which is the member's name.
#define NAMED(control) &F::control, #control

// The parents of the pages' controls.
constexpr const char* Srdo1 = "TabSheet1";
// Each name must match a Sheet row so the reader finds the parent.
constexpr const char* Srdo2 = "TabSheet2";
constexpr const char* Position = "TabSheet3";
constexpr const char* Speed = "TabSheet4";
constexpr const char* Info = "TabSheet5";

} // namespace

// Built once on first call; ActivePage is only a name here and is resolved after every row exists.
const FormDescription& Form1Settings() {
    static const FormDescription settings{
        .Caption = "       Tessarel        V 1.00",
        .ClientWidth = 720,
        .ClientHeight = 441,
        .BorderIcons = biSystemMenu | biMinimize,
        .Color = clBtnFace,
        .Font = WindowFont,
        .Icon = "icon.png",
        .ActivePage = "TabSheet3",
        .OnCreate = &TForm1::FormCreate,
        .OnClose = &TForm1::FormClose,
    };
    return settings;
}

std::span<const ControlDescription> Form1Layout() {
    // Built once on first call; if a lookup above throws, the exception leaves this call and the
    // next call tries the initialization again. Order matters: PageControl1 before its sheets,
    // each sheet before its controls, and GroupBox1 and GroupBox2 before the labels inside them.
    // Tab orders count within one parent, so both SRDO pages restart at 0. ComboBox1's text
    // "Englisch" selects item 1 at load, and Label32 and Label34 are Result rows whose design text
    // the reader never shows.
    static const ControlDescription layout[] = {
        Control(NAMED(PageControl1), "Form1", {0, 8, 721, 361}, nullptr, NoText, 0, Stop,
                {.OnEvent = &F::PageControl1Change}),
        Sheet(NAMED(TabSheet1), " SRD01 - 13FF/01 ", Fixed),
        Sheet(NAMED(TabSheet2), " SRD02 - 13FF/02 ", Fixed),
        Sheet(NAMED(TabSheet3), " Safety position-61FF/01 ", Catalogue),
        Sheet(NAMED(TabSheet4), " Safety speed-61FF/02 ", Catalogue),
        Sheet(NAMED(TabSheet5), " Einstellungen / Info ", Catalogue),

        // SRDO 1 page
        Heading(NAMED(Label8), Srdo1, 16, 16, "SRD01 Kommunikationsparameter - 1301"),
        Caption(NAMED(Label4), Srdo1, 16, 48, Catalogue, "Informationsrichtung", "Edit1"),
        Field(NAMED(Edit1), Srdo1, 139, 44, 81, 0),
        Caption(NAMED(Label5), Srdo1, 16, 75, Catalogue, "Refresh Zeit", "Edit2"),
        Field(NAMED(Edit2), Srdo1, 139, 72, 81, 1),
        Caption(NAMED(Label45), Srdo1, 16, 104, Fixed, "SRVT", "Edit29"),
        Field(NAMED(Edit29), Srdo1, 139, 100, 79, 12),
        Caption(NAMED(Label6), Srdo1, 16, 131, Fixed, "COB-ID1", "Edit3"),
        Field(NAMED(Edit3), Srdo1, 137, 128, 81, 2),
        Caption(NAMED(Label7), Srdo1, 16, 159, Fixed, "COB-ID2", "Edit4"),
        Field(NAMED(Edit4), Srdo1, 137, 156, 81, 3),
        Heading(NAMED(Label9), Srdo1, 352, 16, "SRD01 Mapping Parameter - 1381"),
        Caption(NAMED(Label10), Srdo1, 352, 48, Catalogue, "Mapping 1. Objekt", "Edit5"),
        MappingEntry(NAMED(Edit5), Srdo1, 472, 44, 4),
        Caption(NAMED(Label11), Srdo1, 352, 75, Catalogue, "Mapping 2. Objekt", "Edit6"),
        MappingEntry(NAMED(Edit6), Srdo1, 472, 72, 5),
        Caption(NAMED(Label12), Srdo1, 352, 103, Catalogue, "Mapping 3. Objekt", "Edit7"),
        MappingEntry(NAMED(Edit7), Srdo1, 472, 100, 6),
        Caption(NAMED(Label13), Srdo1, 352, 131, Catalogue, "Mapping 4. Objekt", "Edit8"),
        MappingEntry(NAMED(Edit8), Srdo1, 472, 128, 7),
        Caption(NAMED(Label14), Srdo1, 352, 159, Catalogue, "Mapping 5. Objekt", "Edit9"),
        MappingEntry(NAMED(Edit9), Srdo1, 472, 156, 8),
        Caption(NAMED(Label15), Srdo1, 352, 187, Catalogue, "Mapping 6. Objekt", "Edit10"),
        MappingEntry(NAMED(Edit10), Srdo1, 472, 184, 9),
        Caption(NAMED(Label16), Srdo1, 352, 215, Catalogue, "Mapping 7. Objekt", "Edit11"),
        MappingEntry(NAMED(Edit11), Srdo1, 472, 212, 10),
        Caption(NAMED(Label17), Srdo1, 352, 243, Catalogue, "Mapping 8. Objekt", "Edit12"),
        MappingEntry(NAMED(Edit12), Srdo1, 472, 240, 11),
        Caption(NAMED(Label20), Srdo1, 16, 312, Fixed, "SRD01 CRC 13FF, sub 1"),

        // SRDO 2 page
        Heading(NAMED(Label31), Srdo2, 14, 16, "SRD02 Kommunikationsparameter - 1302"),
        Caption(NAMED(Label30), Srdo2, 14, 48, Catalogue, "Informationsrichtung", "Edit21"),
        Field(NAMED(Edit21), Srdo2, 137, 44, 81, 4),
        Caption(NAMED(Label29), Srdo2, 14, 75, Catalogue, "Refresh Zeit", "Edit22"),
        Field(NAMED(Edit22), Srdo2, 137, 72, 81, 5),
        Caption(NAMED(Label46), Srdo2, 16, 104, Fixed, "SRVT", "Edit30"),
        Field(NAMED(Edit30), Srdo2, 137, 100, 81, 8),
        Caption(NAMED(Label28), Srdo2, 16, 131, Fixed, "COB-ID1", "Edit23"),
        Field(NAMED(Edit23), Srdo2, 137, 128, 81, 6),
        Caption(NAMED(Label27), Srdo2, 16, 159, Fixed, "COB-ID2", "Edit24"),
        Field(NAMED(Edit24), Srdo2, 137, 156, 81, 7),
        Heading(NAMED(Label25), Srdo2, 350, 16, "SRD02 Mapping Parameter - 1382"),
        Caption(NAMED(Label26), Srdo2, 350, 48, Catalogue, "Mapping 1. Objekt", "Edit13"),
        MappingEntry(NAMED(Edit13), Srdo2, 470, 44, 0),
        Caption(NAMED(Label18), Srdo2, 350, 75, Catalogue, "Mapping 2. Objekt", "Edit14"),
        MappingEntry(NAMED(Edit14), Srdo2, 470, 72, 1),
        Caption(NAMED(Label24), Srdo2, 350, 103, Catalogue, "Mapping 3. Objekt", "Edit15"),
        MappingEntry(NAMED(Edit15), Srdo2, 470, 100, 2),
        Caption(NAMED(Label23), Srdo2, 350, 131, Catalogue, "Mapping 4. Objekt", "Edit16"),
        MappingEntry(NAMED(Edit16), Srdo2, 470, 128, 3),
        Caption(NAMED(Label19), Srdo2, 16, 312, Fixed, "SRD02 CRC 13FF, sub 2"),

        // Safety position page
        Heading(NAMED(Label37), Position, 16, 16, "Safety Knfiguratonsparameter Position - 6100"),
        Caption(NAMED(Label36), Position, 16, 48, Catalogue, "Safety Drehrichtung", "Edit20"),
        Field(NAMED(Edit20), Position, 158, 44, 81, 1),
        Caption(NAMED(Label35), Position, 16, 75, Catalogue, "Safety preset value", "Edit17"),
        Field(NAMED(Edit17), Position, 158, 72, 81, 0),
        Caption(NAMED(Label21), Position, 16, 312, Catalogue,
                "Safety Konfiguration Signatur (CRC) - 61FF, sub 1"),

        // Safety speed page
        Heading(NAMED(Label41), Speed, 16, 16,
                "Safety Knfiguratonsparameter Geschwindigkeit - 6101"),
        Caption(NAMED(Label40), Speed, 16, 49, Catalogue, "Safety Drehrichtung", "Edit18"),
        Field(NAMED(Edit18), Speed, 242, 44, 81, 0),
        Caption(NAMED(Label39), Speed, 16, 75, Catalogue, "Safety preset value", "Edit19"),
        Field(NAMED(Edit19), Speed, 242, 72, 81, 1),
        Caption(NAMED(Label38), Speed, 16, 103, Catalogue, "Safety speed source selector",
                "Edit25"),
        Field(NAMED(Edit25), Speed, 242, 100, 81, 2),
        Caption(NAMED(Label22), Speed, 16, 131, Catalogue,
                "Safety Integrationszeit Geschwindigkeit", "Edit26"),
        Field(NAMED(Edit26), Speed, 242, 128, 81, 3),
        Caption(NAMED(Label43), Speed, 16, 158, Catalogue, "Safety Multiplikator", "Edit27"),
        Field(NAMED(Edit27), Speed, 242, 156, 81, 4),
        Caption(NAMED(Label44), Speed, 16, 187, Catalogue, "Safety Divisor", "Edit28"),
        Field(NAMED(Edit28), Speed, 242, 184, 81, 5),
        Caption(NAMED(Label42), Speed, 16, 312, Catalogue,
                "Safety Konfiguration Signatur (CRC) - 61FF, sub 2"),

        // Settings and info page
        Caption(NAMED(Label33), Info, 32, 59, Catalogue, "Sprache", "ComboBox1"),
        Control(NAMED(ComboBox1), Info, {104, 56, 113, 22}, "Englisch", Catalogue, 1, Stop,
                {.OnEvent = &F::ComboBox1Change, .Items = "Deutsch\nEnglisch"}),
        Control(NAMED(Label1), Info, {352, 56, 0, 0}, "Zelk Ltd", Fixed, NoTab, NoStop,
                {.Font = &CompanyNameFont}),
        Control(NAMED(Image1), Info, {536, 32, 89, 73}, nullptr, NoText, NoTab, NoStop,
                {.Picture = "logo.png"}),
        Control(NAMED(Label2), Info, {352, 132, 0, 0},
                "7 Quarry Lane     Zelkbury ZK1 2AB     United Kingdom", Fixed, NoTab, NoStop,
                {.Font = &WindowFont}),
        Control(NAMED(Label3), Info, {336, 152, 0, 0},
                "Tel. +44 1632 960412     info@example.com     www.example.com", Fixed, NoTab,
                NoStop, {.Font = &WindowFont}),
        Control(NAMED(Memo1), Info, {324, 192, 366, 169}, "Memo1", Catalogue, 0, Stop,
                {.Color = clBtnFace, .Font = &WindowFont}),

        // Below the pages
        Control(NAMED(Button1), "Form1", {20, 392, 96, 41}, "Calculate crc", Catalogue, 1, Stop,
                {.OnEvent = &F::Button1Click}),
        Control(NAMED(GroupBox1), "Form1", {122, 392, 145, 41}, " HEX ", Fixed, 2, NoStop),
        Control(NAMED(Label32), "GroupBox1", {40, 19, 0, 0}, "Label32", Result, NoTab, NoStop,
                {.Font = &ResultFont}),
        Control(NAMED(GroupBox2), "Form1", {288, 392, 145, 49}, " DEC ", Catalogue, 3, NoStop),
        Control(NAMED(Label34), "GroupBox2", {40, 19, 0, 0}, "Label34", Result, NoTab, NoStop,
                {.Font = &ResultFont}),
        Control(NAMED(BitBtn1), "Form1", {597, 392, 97, 41}, "   Print", Catalogue, 4, Stop,
                {.OnEvent = &F::BitBtn1Click, .Picture = "printer.bmp", .NumGlyphs = 2}),
        Control(NAMED(PrinterSetupDialog1), "Form1", {0, 0, 0, 0}, nullptr, NoText, NoTab, NoStop),
    };
    // The span views the static array, so it stays valid for the whole run.
    return layout;
}

#undef NAMED
