#include "ui/Unit1Layout.h"

#include "platform/TColor.h"

namespace {

const TFont WindowFont{"Arial", -11, true, false, clNavy};
const TFont HeadingFont{"Arial", -11, true, true, clNavy};
const TFont ResultFont{"Arial", -16, true, false, clNavy};
const TFont CompanyNameFont{"Arial", -21, true, false, clNavy};

constexpr int NoTab = -1;
constexpr bool Stop = true;
constexpr bool NoStop = false;
constexpr bool ReadOnly = true;
constexpr bool Editable = false;

} // namespace

const FormDescription& Form1Settings() {
    static const FormDescription settings{
        .Caption = "       Tessarel        V 1.00",
        .ClientWidth = 720,
        .ClientHeight = 441,
        .BorderIcons = biSystemMenu | biMinimize,
        .Color = clBtnFace,
        .Font = WindowFont,
        .Icon = ":/tessarel/icon.png",
        .ActivePage = "TabSheet3",
        .OnCreate = &TForm1::FormCreate,
        .OnClose = &TForm1::FormClose,
    };
    return settings;
}

std::span<const ControlDescription> Form1Layout() {
    using enum TextKind;
    using F = TForm1;
    // clang-format off
    static const ControlDescription layout[] = {
// Member             Name            Parent          Left Top  Width Height Text  Kind  TabOrder TabStop ReadOnly Color Font OnEvent  FocusControl Picture NumGlyphs Items
{&F::PageControl1,   "PageControl1", "Form1",          0,   8, 721, 361, nullptr, NoText, 0, Stop, Editable, nullptr, nullptr, &F::PageControl1Change},
{&F::TabSheet1,      "TabSheet1",    "PageControl1",   0,   0,   0,   0, " SRD01 - 13FF/01 ", Fixed, NoTab, NoStop, Editable, nullptr, nullptr, nullptr},
{&F::TabSheet2,      "TabSheet2",    "PageControl1",   0,   0,   0,   0, " SRD02 - 13FF/02 ", Fixed, NoTab, NoStop, Editable, nullptr, nullptr, nullptr},
{&F::TabSheet3,      "TabSheet3",    "PageControl1",   0,   0,   0,   0, " Safety position-61FF/01 ", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr},
{&F::TabSheet4,      "TabSheet4",    "PageControl1",   0,   0,   0,   0, " Safety speed-61FF/02 ", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr},
{&F::TabSheet5,      "TabSheet5",    "PageControl1",   0,   0,   0,   0, " Einstellungen / Info ", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr},

// SRDO 1 page
{&F::Label8,         "Label8",       "TabSheet1",     16,  16,   0,   0, "SRD01 Kommunikationsparameter - 1301", Catalogue, NoTab, NoStop, Editable, nullptr, &HeadingFont, nullptr},
{&F::Label4,         "Label4",       "TabSheet1",     16,  48,   0,   0, "Informationsrichtung", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit1"},
{&F::Edit1,          "Edit1",        "TabSheet1",    139,  44,  81,  22, "0x01",  Default,  0, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label5,         "Label5",       "TabSheet1",     16,  75,   0,   0, "Refresh Zeit", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit2"},
{&F::Edit2,          "Edit2",        "TabSheet1",    139,  72,  81,  22, "0x19",  Default,  1, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label45,        "Label45",      "TabSheet1",     16, 104,   0,   0, "SRVT",  Fixed, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit29"},
{&F::Edit29,         "Edit29",       "TabSheet1",    139, 100,  79,  22, "0x14",  Default, 12, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label6,         "Label6",       "TabSheet1",     16, 131,   0,   0, "COB-ID1", Fixed, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit3"},
{&F::Edit3,          "Edit3",        "TabSheet1",    137, 128,  81,  22, "0x101", Default,  2, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label7,         "Label7",       "TabSheet1",     16, 159,   0,   0, "COB-ID2", Fixed, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit4"},
{&F::Edit4,          "Edit4",        "TabSheet1",    137, 156,  81,  22, "0x102", Default,  3, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label9,         "Label9",       "TabSheet1",    352,  16,   0,   0, "SRD01 Mapping Parameter - 1381", Catalogue, NoTab, NoStop, Editable, nullptr, &HeadingFont, nullptr},
{&F::Label10,        "Label10",      "TabSheet1",    352,  48,   0,   0, "Mapping 1. Objekt", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit5"},
{&F::Edit5,          "Edit5",        "TabSheet1",    472,  44,  97,  22, "0x61200108", Fixed,  4, NoStop, ReadOnly, clBtnFace, nullptr, nullptr},
{&F::Label11,        "Label11",      "TabSheet1",    352,  75,   0,   0, "Mapping 2. Objekt", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit6"},
{&F::Edit6,          "Edit6",        "TabSheet1",    472,  72,  97,  22, "0x61210108", Fixed,  5, NoStop, ReadOnly, clBtnFace, nullptr, nullptr},
{&F::Label12,        "Label12",      "TabSheet1",    352, 103,   0,   0, "Mapping 3. Objekt", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit7"},
{&F::Edit7,          "Edit7",        "TabSheet1",    472, 100,  97,  22, "0x61200208", Fixed,  6, NoStop, ReadOnly, clBtnFace, nullptr, nullptr},
{&F::Label13,        "Label13",      "TabSheet1",    352, 131,   0,   0, "Mapping 4. Objekt", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit8"},
{&F::Edit8,          "Edit8",        "TabSheet1",    472, 128,  97,  22, "0x61210208", Fixed,  7, NoStop, ReadOnly, clBtnFace, nullptr, nullptr},
{&F::Label14,        "Label14",      "TabSheet1",    352, 159,   0,   0, "Mapping 5. Objekt", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit9"},
{&F::Edit9,          "Edit9",        "TabSheet1",    472, 156,  97,  22, "0x61200308", Fixed,  8, NoStop, ReadOnly, clBtnFace, nullptr, nullptr},
{&F::Label15,        "Label15",      "TabSheet1",    352, 187,   0,   0, "Mapping 6. Objekt", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit10"},
{&F::Edit10,         "Edit10",       "TabSheet1",    472, 184,  97,  22, "0x61210308", Fixed,  9, NoStop, ReadOnly, clBtnFace, nullptr, nullptr},
{&F::Label16,        "Label16",      "TabSheet1",    352, 215,   0,   0, "Mapping 7. Objekt", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit11"},
{&F::Edit11,         "Edit11",       "TabSheet1",    472, 212,  97,  22, "0x61200408", Fixed, 10, NoStop, ReadOnly, clBtnFace, nullptr, nullptr},
{&F::Label17,        "Label17",      "TabSheet1",    352, 243,   0,   0, "Mapping 8. Objekt", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit12"},
{&F::Edit12,         "Edit12",       "TabSheet1",    472, 240,  97,  22, "0x61210408", Fixed, 11, NoStop, ReadOnly, clBtnFace, nullptr, nullptr},
{&F::Label20,        "Label20",      "TabSheet1",     16, 312,   0,   0, "SRD01 CRC 13FF, sub 1", Fixed, NoTab, NoStop, Editable, nullptr, nullptr, nullptr},

// SRDO 2 page
{&F::Label31,        "Label31",      "TabSheet2",     14,  16,   0,   0, "SRD02 Kommunikationsparameter - 1302", Catalogue, NoTab, NoStop, Editable, nullptr, &HeadingFont, nullptr},
{&F::Label30,        "Label30",      "TabSheet2",     14,  48,   0,   0, "Informationsrichtung", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit21"},
{&F::Edit21,         "Edit21",       "TabSheet2",    137,  44,  81,  22, "0x01",  Default,  4, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label29,        "Label29",      "TabSheet2",     14,  75,   0,   0, "Refresh Zeit", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit22"},
{&F::Edit22,         "Edit22",       "TabSheet2",    137,  72,  81,  22, "0x19",  Default,  5, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label46,        "Label46",      "TabSheet2",     16, 104,   0,   0, "SRVT",  Fixed, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit30"},
{&F::Edit30,         "Edit30",       "TabSheet2",    137, 100,  81,  22, "0x14",  Default,  8, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label28,        "Label28",      "TabSheet2",     16, 131,   0,   0, "COB-ID1", Fixed, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit23"},
{&F::Edit23,         "Edit23",       "TabSheet2",    137, 128,  81,  22, "0x111", Default,  6, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label27,        "Label27",      "TabSheet2",     16, 159,   0,   0, "COB-ID2", Fixed, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit24"},
{&F::Edit24,         "Edit24",       "TabSheet2",    137, 156,  81,  22, "0x112", Default,  7, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label25,        "Label25",      "TabSheet2",    350,  16,   0,   0, "SRD02 Mapping Parameter - 1382", Catalogue, NoTab, NoStop, Editable, nullptr, &HeadingFont, nullptr},
{&F::Label26,        "Label26",      "TabSheet2",    350,  48,   0,   0, "Mapping 1. Objekt", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit13"},
{&F::Edit13,         "Edit13",       "TabSheet2",    470,  44,  97,  22, "0x61240108", Fixed,  0, NoStop, ReadOnly, clBtnFace, nullptr, nullptr},
{&F::Label18,        "Label18",      "TabSheet2",    350,  75,   0,   0, "Mapping 2. Objekt", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit14"},
{&F::Edit14,         "Edit14",       "TabSheet2",    470,  72,  97,  22, "0x61250108", Fixed,  1, NoStop, ReadOnly, clBtnFace, nullptr, nullptr},
{&F::Label24,        "Label24",      "TabSheet2",    350, 103,   0,   0, "Mapping 3. Objekt", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit15"},
{&F::Edit15,         "Edit15",       "TabSheet2",    470, 100,  97,  22, "0x61240208", Fixed,  2, NoStop, ReadOnly, clBtnFace, nullptr, nullptr},
{&F::Label23,        "Label23",      "TabSheet2",    350, 131,   0,   0, "Mapping 4. Objekt", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit16"},
{&F::Edit16,         "Edit16",       "TabSheet2",    470, 128,  97,  22, "0x61250208", Fixed,  3, NoStop, ReadOnly, clBtnFace, nullptr, nullptr},
{&F::Label19,        "Label19",      "TabSheet2",     16, 312,   0,   0, "SRD02 CRC 13FF, sub 2", Fixed, NoTab, NoStop, Editable, nullptr, nullptr, nullptr},

// Safety position page
{&F::Label37,        "Label37",      "TabSheet3",     16,  16,   0,   0, "Safety Knfiguratonsparameter Position - 6100", Catalogue, NoTab, NoStop, Editable, nullptr, &HeadingFont, nullptr},
{&F::Label36,        "Label36",      "TabSheet3",     16,  48,   0,   0, "Safety Drehrichtung", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit20"},
{&F::Edit20,         "Edit20",       "TabSheet3",    158,  44,  81,  22, "0x00",  Default,  1, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label35,        "Label35",      "TabSheet3",     16,  75,   0,   0, "Safety preset value", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit17"},
{&F::Edit17,         "Edit17",       "TabSheet3",    158,  72,  81,  22, "0x00",  Default,  0, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label21,        "Label21",      "TabSheet3",     16, 312,   0,   0, "Safety Konfiguration Signatur (CRC) - 61FF, sub 1", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr},

// Safety speed page
{&F::Label41,        "Label41",      "TabSheet4",     16,  16,   0,   0, "Safety Knfiguratonsparameter Geschwindigkeit - 6101", Catalogue, NoTab, NoStop, Editable, nullptr, &HeadingFont, nullptr},
{&F::Label40,        "Label40",      "TabSheet4",     16,  49,   0,   0, "Safety Drehrichtung", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit18"},
{&F::Edit18,         "Edit18",       "TabSheet4",    242,  44,  81,  22, "0x00",  Default,  0, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label39,        "Label39",      "TabSheet4",     16,  75,   0,   0, "Safety preset value", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit19"},
{&F::Edit19,         "Edit19",       "TabSheet4",    242,  72,  81,  22, "0x00",  Default,  1, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label38,        "Label38",      "TabSheet4",     16, 103,   0,   0, "Safety speed source selector", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit25"},
{&F::Edit25,         "Edit25",       "TabSheet4",    242, 100,  81,  22, "0x02",  Default,  2, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label22,        "Label22",      "TabSheet4",     16, 131,   0,   0, "Safety Integrationszeit Geschwindigkeit", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit26"},
{&F::Edit26,         "Edit26",       "TabSheet4",    242, 128,  81,  22, "0x64",  Default,  3, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label43,        "Label43",      "TabSheet4",     16, 158,   0,   0, "Safety Multiplikator", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit27"},
{&F::Edit27,         "Edit27",       "TabSheet4",    242, 156,  81,  22, "0x01",  Default,  4, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label44,        "Label44",      "TabSheet4",     16, 187,   0,   0, "Safety Divisor", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "Edit28"},
{&F::Edit28,         "Edit28",       "TabSheet4",    242, 184,  81,  22, "0x01",  Default,  5, Stop, Editable, clWindow, nullptr, &F::EditExit},
{&F::Label42,        "Label42",      "TabSheet4",     16, 312,   0,   0, "Safety Konfiguration Signatur (CRC) - 61FF, sub 2", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr},

// Settings and info page
{&F::Label33,        "Label33",      "TabSheet5",     32,  59,   0,   0, "Sprache", Catalogue, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, "ComboBox1"},
{&F::ComboBox1,      "ComboBox1",    "TabSheet5",    104,  56, 113,  22, "Englisch", Catalogue, 1, Stop, Editable, nullptr, nullptr, &F::ComboBox1Change, nullptr, nullptr, 0, "Deutsch\nEnglisch"},
{&F::Label1,         "Label1",       "TabSheet5",    352,  56,   0,   0, "Zelk Ltd", Fixed, NoTab, NoStop, Editable, nullptr, &CompanyNameFont, nullptr},
{&F::Image1,         "Image1",       "TabSheet5",    536,  32,  89,  73, nullptr, NoText, NoTab, NoStop, Editable, nullptr, nullptr, nullptr, nullptr, ":/tessarel/logo.png"},
{&F::Label2,         "Label2",       "TabSheet5",    352, 132,   0,   0, "7 Quarry Lane     Zelkbury ZK1 2AB     United Kingdom", Fixed, NoTab, NoStop, Editable, nullptr, &WindowFont, nullptr},
{&F::Label3,         "Label3",       "TabSheet5",    336, 152,   0,   0, "Tel. +44 1632 960412     info@example.com     www.example.com", Fixed, NoTab, NoStop, Editable, nullptr, &WindowFont, nullptr},
{&F::Memo1,          "Memo1",        "TabSheet5",    324, 192, 366, 169, "Memo1", Catalogue, 0, Stop, Editable, clBtnFace, &WindowFont, nullptr},

// Below the pages
{&F::Button1,        "Button1",      "Form1",         20, 392,  96,  41, "Calculate crc", Catalogue, 1, Stop, Editable, nullptr, nullptr, &F::Button1Click},
{&F::GroupBox1,      "GroupBox1",    "Form1",        122, 392, 145,  41, " HEX ", Fixed, 2, NoStop, Editable, nullptr, nullptr, nullptr},
{&F::Label32,        "Label32",      "GroupBox1",     40,  19,   0,   0, "Label32", Result, NoTab, NoStop, Editable, nullptr, &ResultFont, nullptr},
{&F::GroupBox2,      "GroupBox2",    "Form1",        288, 392, 145,  49, " DEC ", Catalogue, 3, NoStop, Editable, nullptr, nullptr, nullptr},
{&F::Label34,        "Label34",      "GroupBox2",     40,  19,   0,   0, "Label34", Result, NoTab, NoStop, Editable, nullptr, &ResultFont, nullptr},
{&F::BitBtn1,        "BitBtn1",      "Form1",        597, 392,  97,  41, "   Print", Catalogue, 4, Stop, Editable, nullptr, nullptr, &F::BitBtn1Click, nullptr, ":/tessarel/printer.bmp", 2},
{&F::PrinterSetupDialog1, "PrinterSetupDialog1", "Form1", 0, 0, 0,   0, nullptr, NoText, NoTab, NoStop, Editable, nullptr, nullptr, nullptr},
    };
    // clang-format on
    return layout;
}
