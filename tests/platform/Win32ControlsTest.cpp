// What the Win32 backend's native controls promise beyond the layer's semantics: the
// system's controls under the original program's class names, with their styles, the fixed frame,
// the colours the controls are drawn in, and the glyph drawn without its transparent colour.
#include "platform/TApplication.h"
#include "platform/TBitBtn.h"
#include "platform/TComboBox.h"
#include "platform/TEdit.h"
#include "platform/TForm.h"
#include "platform/TGroupBox.h"
#include "platform/TLabel.h"
#include "platform/TMemo.h"
#include "platform/TPageControl.h"
#include "platform/TabOrder.h"
#include "platform/win32/Native.h"
#include "tests/support/UserInput.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Copies the class name into a 64-character buffer that starts zeroed, so a failed call returns an
// empty string instead of garbage and fails the comparison.
std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

LONG_PTR Style(const TControl& control) {
    return GetWindowLongPtrW(NativeWindow(control), GWL_STYLE);
}

// One row of the native-control table. Only the style bits in mask are compared, so expected must
// hold exactly the bits under the mask that are set. For example, Edit's mask ES_READONLY |
// WS_TABSTOP with expected WS_TABSTOP means a tab stop and no read-only flag. Style bits outside
// the mask are ignored.
struct NativeCase {
    const char* name;
    std::function<TControl*(TForm&)> make;
    const wchar_t* windowClass;
    LONG_PTR mask;
    LONG_PTR expected;
};

// gtest calls this to print a parameter in failure messages, which shows the row's name instead of
// a dump of its bytes.
void PrintTo(const NativeCase& native, std::ostream* out) {
    *out << native.name;
}

class NativeControl : public testing::TestWithParam<NativeCase> {};

TEST_P(NativeControl, IsTheSystemsClassWithItsStyle) {
    TForm form(Application);
    TControl* control = GetParam().make(form);
    EXPECT_EQ(ClassOf(NativeWindow(*control)), GetParam().windowClass);
    // The style is masked first, so a control may carry any extra styles without failing this
    // check.
    EXPECT_EQ(Style(*control) & GetParam().mask, GetParam().expected);
}

// The name generator turns each row's name into the test's suffix, so the names must stay unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NativeControl,
    testing::Values(NativeCase{"Edit", [](TForm& f) { return new TEdit(&f); }, L"TEdit",
                               ES_READONLY | WS_TABSTOP, WS_TABSTOP},
                    NativeCase{"ReadOnlyEditWithoutTabStop",
                               [](TForm& f) {
                                   auto* edit = new TEdit(&f);
                                   edit->SetReadOnly(true);
                                   edit->SetTabStop(false);
                                   return edit;
                               },
                               L"TEdit", ES_READONLY | WS_TABSTOP, ES_READONLY},
                    NativeCase{"Memo", [](TForm& f) { return new TMemo(&f); }, L"TMemo",
                               ES_MULTILINE | ES_READONLY | ES_CENTER | WS_BORDER | WS_HSCROLL |
                                   WS_VSCROLL,
                               ES_MULTILINE | ES_CENTER}, // typed text stays
                    NativeCase{"DropDownList", [](TForm& f) { return new TComboBox(&f); },
                               L"TComboBox", CBS_DROPDOWNLIST | CBS_DROPDOWN, CBS_DROPDOWNLIST},
                    NativeCase{"GroupBox", [](TForm& f) { return new TGroupBox(&f); }, L"TGroupBox",
                               BS_TYPEMASK | WS_TABSTOP, BS_GROUPBOX},
                    NativeCase{"Button", [](TForm& f) { return new TButton(&f); }, L"TButton",
                               BS_TYPEMASK | WS_TABSTOP, BS_OWNERDRAW | WS_TABSTOP},
                    NativeCase{"BitBtn", [](TForm& f) { return new TBitBtn(&f); }, L"TBitBtn",
                               BS_TYPEMASK | WS_TABSTOP, BS_OWNERDRAW | WS_TABSTOP},
                    NativeCase{"Label", [](TForm& f) { return new TLabel(&f); }, L"Static",
                               SS_TYPEMASK | SS_NOPREFIX | WS_TABSTOP, SS_LEFT | SS_NOPREFIX}),
    [](const testing::TestParamInfo<NativeCase>& info) { return std::string(info.param.name); });

// The class name given to the form's constructor becomes the window class. Without one, the class
// is TForm.
TEST(Form, TheWindowClassIsTheOneTheFormIsMadeWith) {
    TForm named(Application, "TForm1");
    TForm plain(Application);
    EXPECT_EQ(ClassOf(NativeWindow(named)), L"TForm1");
    EXPECT_EQ(ClassOf(NativeWindow(plain)), L"TForm");
}

// With only the system menu and minimise icons there must be no maximise box and no sizing frame.
// Width and Height then still report the 720 x 441 client size that was set.
TEST(Form, AFixedFrameKeepsItsClientSizeWhenTheBorderIconsChange) {
    TForm form(Application);
    form.SetClientSize(720, 441);
    form.SetBorderIcons(biSystemMenu | biMinimize);
    const LONG_PTR style = Style(form);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & (WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_EQ(form.Width(), 720);
    EXPECT_EQ(form.Height(), 441);
    // Left and Top are the outer frame's.
    form.SetLeft(150);
    form.SetTop(120);
    RECT outer;
    GetWindowRect(NativeWindow(form), &outer);
    EXPECT_EQ(outer.left, 150);
    EXPECT_EQ(outer.top, 120);
}

// Closed while minimised, the window must report where it is restored to: its icon's
// place would put it off the screen at the next start.
TEST(Form, AMinimisedWindowKeepsItsRestoredPlace) {
    TForm form(Application);
    form.SetClientSize(300, 200);
    form.SetLeft(150);
    form.SetTop(120);
    ASSERT_TRUE(user::ShowActive(form));
    // The window is minimised through the system itself rather than through the form. Left and Top
    // are read only after IsIconic confirms the change, so they cannot be values from before it.
    ShowWindow(NativeWindow(form), SW_MINIMIZE);
    ASSERT_TRUE(user::WaitFor([&] { return IsIconic(NativeWindow(form)) != FALSE; }));
    EXPECT_EQ(form.Left(), 150);
    EXPECT_EQ(form.Top(), 120);
}

TEST(Memo, ReturnStartsANewLineAndCtrlTabStillTurnsThePage) {
    TForm form(Application);
    form.SetClientSize(400, 300);
    auto* pages = new TPageControl(&form);
    pages->SetBounds(0, 0, 400, 300);
    auto* first = new TTabSheet(pages);
    new TTabSheet(pages);
    auto* memo = new TMemo(first);
    memo->SetBounds(10, 10, 200, 100);
    // The page control and the memo each come first in their own container's tab order.
    // LinkTabChain then builds the form's chain from those orders.
    pages->SetTabOrder(0);
    memo->SetTabOrder(0);
    LinkTabChain(form);
    ASSERT_TRUE(user::ShowActive(form));
    memo->SetFocus();
    ASSERT_TRUE(user::WaitFor([&] { return user::Focused() == memo; }));
    user::Type(u"a");
    user::Press(user::Key::Return);
    user::Type(u"b");
    // The memo reports a line break as a single \n, not the system's \r\n.
    EXPECT_EQ(memo->Text(), String(u"a\nb"));
    // Ctrl+Tab must reach the page control even while the memo has focus and takes plain Return as
    // text. The second sheet, at index 1, becomes the current one.
    user::Press(user::Key::Tab, user::Control);
    EXPECT_EQ(pages->TabIndex(), 1);
}

TEST(ComboBox, TheClosedBoxIsAsHighAsItsControl) {
    TForm form(Application);
    form.SetFont(TFont{"Arial", -11, true, false, clNavy});
    auto* box = new TComboBox(&form);
    // Even with a bold font, the closed box keeps the 22 pixels set here rather than a height of
    // its own.
    box->SetBounds(104, 56, 113, 22);
    box->SetItems({u"Deutsch", u"Englisch"});
    EXPECT_EQ(box->Height(), 22);
}

// The pointer moved over the first item of the open list, which shows it in the box.
void PointAtFirstItem(TComboBox& box) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(NativeWindow(box), &info);
    RECT item;
    // LB_GETITEMRECT with index 0 gives the first item's rectangle in the list window's client
    // coordinates. ClientToScreen then makes them screen coordinates.
    SendMessageW(info.hwndList, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(info.hwndList, &centre);
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    // Absolute moves span 0 to 65536 across the screen, and the quotient is rounded up. On a
    // 1920-pixel-wide screen, x = 100 gives 3414 rather than 3413. Mapped back, that is 100.01
    // rather than 99.99, so the pointer lands on the intended pixel and not the one before it.
    move.mi.dx =
        (centre.x * 65536 + GetSystemMetrics(SM_CXSCREEN) - 1) / GetSystemMetrics(SM_CXSCREEN);
    move.mi.dy =
        (centre.y * 65536 + GetSystemMetrics(SM_CYSCREEN) - 1) / GetSystemMetrics(SM_CYSCREEN);
    SendInput(1, &move, sizeof move);
}

// A way to close the open list, and what must follow. itemIndex is the index the box must report
// afterwards, and changes is how many OnChange calls there must be.
struct ListClosing {
    const char* name;
    std::function<void(TButton&)> close;
    int itemIndex;
    int changes;
};

void PrintTo(const ListClosing& closing, std::ostream* out) {
    *out << closing.name;
}

class OpenList : public testing::TestWithParam<ListClosing> {};

// The box never shows an item that the window was not told of: Return takes the item
// pointed at as the user's choice, Escape or a click elsewhere leaves the one chosen.
TEST_P(OpenList, ClosedShowsTheItemTheWindowHas) {
    TForm form(Application);
    form.SetClientSize(300, 250);
    auto* box = new TComboBox(&form);
    box->SetBounds(10, 10, 113, 22);
    auto* elsewhere = new TButton(&form);
    elsewhere->SetBounds(180, 200, 80, 30);
    box->SetItems({u"Deutsch", u"Englisch"});
    box->SetItemIndex(1);
    int changes = 0;
    box->OnChange = [&](TObject*) { ++changes; };
    ASSERT_TRUE(user::ShowActive(form));
    user::Click(*box);
    ASSERT_TRUE(user::WaitFor(
        [&] { return SendMessageW(NativeWindow(*box), CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    PointAtFirstItem(*box);
    // Only pointing at an item shows it in the box: ItemIndex moves to 0 with no OnChange.
    ASSERT_TRUE(user::WaitFor([&] { return box->ItemIndex() == 0; }));
    EXPECT_EQ(changes, 0);

    GetParam().close(*elsewhere);
    ASSERT_TRUE(user::WaitFor(
        [&] { return SendMessageW(NativeWindow(*box), CB_GETDROPPEDSTATE, 0, 0) == 0; }));
    // The condition never becomes true, so this is a plain 200 ms wait. Notifications that arrive
    // late are in before the count is checked.
    user::WaitFor([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(box->ItemIndex(), GetParam().itemIndex);
    EXPECT_EQ(changes, GetParam().changes);
}

INSTANTIATE_TEST_SUITE_P(
    Closings, OpenList,
    testing::Values(ListClosing{"Escape", [](TButton&) { user::Press(user::Key::Escape); }, 1, 0},
                    ListClosing{"Return", [](TButton&) { user::Press(user::Key::Return); }, 0, 1},
                    ListClosing{"ClickElsewhere", [](TButton& other) { user::Click(other); }, 1,
                                0}),
    [](const testing::TestParamInfo<ListClosing>& info) { return std::string(info.param.name); });

// What a control's parent answers the control's WM_CTLCOLOR message with: the text
// colour set on the DC and the brush's colour.
struct Painted {
    COLORREF text;
    COLORREF background;
};

// Sends the message to the parent exactly as the system would before painting, using a memory DC
// that is never drawn on. The handler sets the text colour on the DC and returns a brush, whose
// colour GetObjectW reads back.
Painted AskColours(const TControl& control, UINT message) {
    HDC dc = CreateCompatibleDC(nullptr);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(NativeWindow(control)), message, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(NativeWindow(control))));
    LOGBRUSH description{};
    GetObjectW(brush, sizeof description, &description);
    const Painted painted{GetTextColor(dc), description.lbColor};
    DeleteDC(dc);
    return painted;
}

TEST(Colours, TextsInTheFontsColourOnTheControlsOrTheParentsBackground) {
    TForm form(Application);
    form.SetColor(TColor::Rgb(200, 0, 0));
    form.SetFont(TFont{"Arial", -11, true, false, clNavy});
    auto* readOnly = new TEdit(&form);
    readOnly->SetReadOnly(true);
    readOnly->SetColor(clBtnFace());
    auto* field = new TEdit(&form);
    auto* label = new TLabel(&form);
    const COLORREF navy = RGB(0, 0, 128);
    struct Case {
        const char* name;
        const TControl* control;
        UINT message;
        COLORREF background;
    };
    // The system sends WM_CTLCOLORSTATIC for a read-only edit and WM_CTLCOLOREDIT for an editable
    // one. The read-only edit must get the system button-face colour it was given. The plain edit
    // gets the window colour, and the label gets its parent's red. The text is navy in every case.
    for (const Case& c :
         {Case{"read-only edit", readOnly, WM_CTLCOLORSTATIC, GetSysColor(COLOR_BTNFACE)},
          Case{"edit", field, WM_CTLCOLOREDIT, GetSysColor(COLOR_WINDOW)},
          Case{"label", label, WM_CTLCOLORSTATIC, RGB(200, 0, 0)}}) {
        SCOPED_TRACE(c.name);
        const Painted painted = AskColours(*c.control, c.message);
        EXPECT_EQ(painted.text, navy);
        EXPECT_EQ(painted.background, c.background);
    }
}

// What draw puts into a bitmap of that size.
std::vector<std::uint32_t> Captured(int width, int height, const std::function<void(HDC)>& draw) {
    const BITMAPINFO info = TopDown32(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ held = SelectObject(dc, bitmap);
    draw(dc);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> drawn(pixels, pixels + width * height);
    SelectObject(dc, held);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return drawn;
}

// The button drawn as the system asks it to, into a bitmap of its size.
std::vector<std::uint32_t> Drawn(TButton& button, int width, int height) {
    return Captured(width, height, [&](HDC dc) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = NativeWindow(button);
        item.hDC = dc;
        item.rcItem = {0, 0, width, height};
        SendMessageW(GetParent(item.hwndItem), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
    });
}

// The window's client area as it draws itself into a bitmap of its size.
std::vector<std::uint32_t> PrintedClient(HWND window, int width, int height) {
    return Captured(width, height, [&](HDC dc) {
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                     PRF_CLIENT | PRF_ERASEBKGND);
    });
}

// Only the low 24 bits are compared, so whatever is in the top byte does not matter. The colours
// are written as 0xRRGGBB: 0xC80000 is the form's red 200, and 0x000080 is navy.
long CountColour(const std::vector<std::uint32_t>& pixels, std::uint32_t rgb) {
    return static_cast<long>(std::count_if(pixels.begin(), pixels.end(), [&](std::uint32_t pixel) {
        return (pixel & 0xFFFFFF) == rgb;
    }));
}

TEST(GroupBox, TheCaptionIsInTheFontsColourOnTheParentsColour) {
    TForm form(Application);
    form.SetColor(TColor::Rgb(200, 0, 0));
    form.SetFont(TFont{"Arial", -11, true, false, clNavy});
    auto* frame = new TGroupBox(&form);
    frame->SetBounds(0, 0, 145, 41);
    frame->SetCaption(u" HEX ");
    const std::vector<std::uint32_t> drawn = PrintedClient(NativeWindow(*frame), 145, 41);
    EXPECT_GT(CountColour(drawn, 0x000080), 0) << "no caption in navy";
    EXPECT_EQ(CountColour(drawn, 0x000000), 0) << "a caption in black";
    // More than half of the 145 x 41 pixels (over 2972) must be the form's red. That shows the
    // frame is drawn on the parent's colour and not on a default one.
    EXPECT_GT(CountColour(drawn, 0xC80000), 145 * 41 / 2) << "not on the parent's colour";
}

TEST(BitBtn, TheGlyphIsDrawnWithoutItsBottomLeftColourBesideTheCaptionInTheFontsColour) {
    TForm form(Application);
    form.SetFont(TFont{"Arial", -11, true, false, clNavy});
    auto* button = new TBitBtn(&form);
    button->SetBounds(0, 0, 97, 41);
    button->SetCaption(u"   Print");
    button->SetGlyph("printer.bmp", 2);
    const std::vector<std::uint32_t> drawn = Drawn(*button, 97, 41);
    auto count = [&](std::uint32_t rgb) {
        return std::count_if(drawn.begin(), drawn.end(),
                             [&](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == rgb; });
    };
    // Olive is the glyph's bottom-left colour, so not one pixel of it may appear once the glyph is
    // drawn.
    EXPECT_EQ(count(0x808000), 0) << "the glyph's transparent olive shows";
    EXPECT_GT(count(0x000080), 0) << "no caption in navy";
}

} // namespace
