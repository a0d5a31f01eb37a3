// The live window against the values of its design, written out here by hand from
// the window's description and not taken from the layout table that builds it, so
// that a wrong value in that table fails.
#include "platform/qt/Native.h"
#include "ui/Unit1.h"

#include <QFontInfo>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

namespace {

constexpr int kNoTab = -1;
// The colour every control is expected to draw its text in.
constexpr QColor kNavy(0, 0, 128);

// Chooses the expected pixel size, and whether the font is underlined, which only headings are.
enum class Look { Plain, Heading, Result, CompanyName };

enum class Face { None, Window, ButtonFace }; // the colour behind an edit's text

// One expected control: where it sits inside its parent, its size, look, focus order and edit
// background.
struct Designed {
    const char* name;
    const char* parent;
    int left, top;
    int width, height; // 0 × 0: sized by its text
    Look look;
    int tabOrder; // kNoTab: takes no focus
    bool tabStop;
    Face face;
};

// gtest prints a parameter through this in failure messages, and the name alone identifies the
// row.
void PrintTo(const Designed& control, std::ostream* out) {
    *out << control.name;
}

// clang-format off
const Designed kWindow[] = {
    {"PageControl1", "Form1",     0,   8, 721, 361, Look::Plain,   0,      true,  Face::None},
    {"Button1",      "Form1",    20, 392,  96,  41, Look::Plain,   1,      true,  Face::None},
    {"GroupBox1",    "Form1",   122, 392, 145,  41, Look::Plain,   2,      false, Face::None},
    {"Label32",      "GroupBox1", 40, 19,   0,   0, Look::Result,  kNoTab, false, Face::None},
    {"GroupBox2",    "Form1",   288, 392, 145,  49, Look::Plain,   3,      false, Face::None},
    {"Label34",      "GroupBox2", 40, 19,   0,   0, Look::Result,  kNoTab, false, Face::None},
    {"BitBtn1",      "Form1",   597, 392,  97,  41, Look::Plain,   4,      true,  Face::None},

    // SRDO 1 page
    {"Label8",  "TabSheet1",  16,  16,  0,  0, Look::Heading, kNoTab, false, Face::None},
    {"Edit1",   "TabSheet1", 139,  44, 81, 22, Look::Plain,  0, true,  Face::Window},
    {"Edit2",   "TabSheet1", 139,  72, 81, 22, Look::Plain,  1, true,  Face::Window},
    {"Edit29",  "TabSheet1", 139, 100, 79, 22, Look::Plain, 12, true,  Face::Window},
    {"Edit3",   "TabSheet1", 137, 128, 81, 22, Look::Plain,  2, true,  Face::Window},
    {"Edit4",   "TabSheet1", 137, 156, 81, 22, Look::Plain,  3, true,  Face::Window},
    {"Label9",  "TabSheet1", 352,  16,  0,  0, Look::Heading, kNoTab, false, Face::None},
    {"Edit5",   "TabSheet1", 472,  44, 97, 22, Look::Plain,  4, false, Face::ButtonFace},
    {"Edit6",   "TabSheet1", 472,  72, 97, 22, Look::Plain,  5, false, Face::ButtonFace},
    {"Edit7",   "TabSheet1", 472, 100, 97, 22, Look::Plain,  6, false, Face::ButtonFace},
    {"Edit8",   "TabSheet1", 472, 128, 97, 22, Look::Plain,  7, false, Face::ButtonFace},
    {"Edit9",   "TabSheet1", 472, 156, 97, 22, Look::Plain,  8, false, Face::ButtonFace},
    {"Edit10",  "TabSheet1", 472, 184, 97, 22, Look::Plain,  9, false, Face::ButtonFace},
    {"Edit11",  "TabSheet1", 472, 212, 97, 22, Look::Plain, 10, false, Face::ButtonFace},
    {"Edit12",  "TabSheet1", 472, 240, 97, 22, Look::Plain, 11, false, Face::ButtonFace},

    // SRDO 2 page
    {"Label31", "TabSheet2",  14,  16,  0,  0, Look::Heading, kNoTab, false, Face::None},
    {"Edit21",  "TabSheet2", 137,  44, 81, 22, Look::Plain, 4, true,  Face::Window},
    {"Edit22",  "TabSheet2", 137,  72, 81, 22, Look::Plain, 5, true,  Face::Window},
    {"Edit30",  "TabSheet2", 137, 100, 81, 22, Look::Plain, 8, true,  Face::Window},
    {"Edit23",  "TabSheet2", 137, 128, 81, 22, Look::Plain, 6, true,  Face::Window},
    {"Edit24",  "TabSheet2", 137, 156, 81, 22, Look::Plain, 7, true,  Face::Window},
    {"Label25", "TabSheet2", 350,  16,  0,  0, Look::Heading, kNoTab, false, Face::None},
    {"Edit13",  "TabSheet2", 470,  44, 97, 22, Look::Plain, 0, false, Face::ButtonFace},
    {"Edit14",  "TabSheet2", 470,  72, 97, 22, Look::Plain, 1, false, Face::ButtonFace},
    {"Edit15",  "TabSheet2", 470, 100, 97, 22, Look::Plain, 2, false, Face::ButtonFace},
    {"Edit16",  "TabSheet2", 470, 128, 97, 22, Look::Plain, 3, false, Face::ButtonFace},

    // Safety position page
    {"Label37", "TabSheet3",  16,  16,  0,  0, Look::Heading, kNoTab, false, Face::None},
    {"Edit20",  "TabSheet3", 158,  44, 81, 22, Look::Plain, 1, true, Face::Window},
    {"Edit17",  "TabSheet3", 158,  72, 81, 22, Look::Plain, 0, true, Face::Window},

    // Safety speed page
    {"Label41", "TabSheet4",  16,  16,  0,  0, Look::Heading, kNoTab, false, Face::None},
    {"Edit18",  "TabSheet4", 242,  44, 81, 22, Look::Plain, 0, true, Face::Window},
    {"Edit19",  "TabSheet4", 242,  72, 81, 22, Look::Plain, 1, true, Face::Window},
    {"Edit25",  "TabSheet4", 242, 100, 81, 22, Look::Plain, 2, true, Face::Window},
    {"Edit26",  "TabSheet4", 242, 128, 81, 22, Look::Plain, 3, true, Face::Window},
    {"Edit27",  "TabSheet4", 242, 156, 81, 22, Look::Plain, 4, true, Face::Window},
    {"Edit28",  "TabSheet4", 242, 184, 81, 22, Look::Plain, 5, true, Face::Window},

    // Settings and info page
    {"Label33",   "TabSheet5",  32,  59,   0,   0, Look::Plain,       kNoTab, false, Face::None},
    {"ComboBox1", "TabSheet5", 104,  56, 113,  22, Look::Plain,       1,      true,  Face::None},
    {"Label1",    "TabSheet5", 352,  56,   0,   0, Look::CompanyName, kNoTab, false, Face::None},
    {"Image1",    "TabSheet5", 536,  32,  89,  73, Look::Plain,       kNoTab, false, Face::None},
    {"Label2",    "TabSheet5", 352, 132,   0,   0, Look::Plain,       kNoTab, false, Face::None},
    {"Label3",    "TabSheet5", 336, 152,   0,   0, Look::Plain,       kNoTab, false, Face::None},
    {"Memo1",     "TabSheet5", 324, 192, 366, 169, Look::Plain,       0,      true,  Face::ButtonFace},
};
// clang-format on

int PixelSize(Look look) {
    // Results are 16 pixels, the company name 21, and plain text and headings both 11.
    switch (look) {
    case Look::Result:
        return 16;
    case Look::CompanyName:
        return 21;
    default:
        return 11;
    }
}

void CreateTheWindowOnce() {
    // Form1 stays null until it is created. Both the parameterised suite and the label test call
    // this, so whichever runs first creates the window and the other reuses it.
    if (!Form1) {
        Application->CreateForm(Form1);
    }
}

class DesignedLayout : public testing::TestWithParam<Designed> {
protected:
    // gtest calls this once, before the suite's first test.
    static void SetUpTestSuite() { CreateTheWindowOnce(); }
};

TEST_P(DesignedLayout, controlIsWhereAndAsDesigned) {
    const Designed& designed = GetParam();
    // Looks the control up by name; anything that is not a TControl casts to null and stops this
    // row.
    const auto* control = dynamic_cast<const TControl*>(Form1->FindComponent(designed.name));
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->Parent(), nullptr);
    EXPECT_EQ(control->Parent()->Name(), designed.parent);
    const QWidget& widget = NativeWidget(*control);
    // Position is relative to the parent checked above, since pos() is in parent coordinates.
    EXPECT_EQ(widget.pos(), QPoint(designed.left, designed.top));
    // A zero width marks a control sized by its text, so only its position is checked.
    if (designed.width > 0) {
        EXPECT_EQ(widget.size(), QSize(designed.width, designed.height));
    }

    EXPECT_EQ(widget.font().pixelSize(), PixelSize(designed.look));
    // Every control is bold, whatever its look.
    EXPECT_TRUE(widget.font().bold());
    EXPECT_EQ(widget.font().underline(), designed.look == Look::Heading);
    // QFontInfo reports the family actually matched, so a font that is requested but not available
    // fails here.
    EXPECT_EQ(QFontInfo(widget.font()).family(), QString("Liberation Sans"));
    EXPECT_EQ(widget.palette().color(QPalette::WindowText), kNavy);
    EXPECT_EQ(widget.palette().color(QPalette::Text), kNavy);
    // The edit background is checked only for rows that name one.
    if (designed.face != Face::None) {
        EXPECT_EQ(widget.palette().color(QPalette::Base),
                  ToQColor(designed.face == Face::Window ? clWindow() : clBtnFace()));
    }

    const auto* focusable = dynamic_cast<const TWinControl*>(control);
    if (designed.tabOrder == kNoTab) {
        // A row without a tab order must be unable to take focus: either it is not a TWinControl,
        // or it is one that cannot focus.
        EXPECT_TRUE(!focusable || !focusable->CanFocus());
    } else {
        ASSERT_NE(focusable, nullptr);
        // Tab order counts within the parent, so each page's controls start again from 0 while the
        // form's own controls run from 0 to 4.
        EXPECT_EQ(focusable->TabOrder(), designed.tabOrder);
        EXPECT_EQ(focusable->TabStop(), designed.tabStop);
    }
}

INSTANTIATE_TEST_SUITE_P(Window, DesignedLayout, testing::ValuesIn(kWindow),
                         [](const testing::TestParamInfo<Designed>& info) {
                             return std::string(info.param.name);
                         });

// The lowest row with ink in it, or -1.
int LowestInkRow(const QImage& picture) {
    // Scans upward from the bottom row, so the first dark pixel found marks the lowest row with
    // ink.
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x) {
            // A pixel counts as ink when its grey value is below 128, the middle of the 0 to 255
            // range.
            if (qGray(picture.pixel(x, y)) < 128) {
                return y;
            }
        }
    }
    return -1;
}

// A label's line in the window's font is the original's: 14 pixels high, the
// baseline 11 below its top, where the capitals of these texts without
// descenders end.
TEST(DesignedLabelLine, capitalsStandOnTheOriginalBaseline) {
    // Called here too, since this test may run before the parameterised suite has created the
    // window.
    CreateTheWindowOnce();
    for (const char* name : {"Label6", "Label7", "Label45", "Label27", "Label28", "Label46"}) {
        SCOPED_TRACE(name);
        const auto* label = dynamic_cast<const TControl*>(Form1->FindComponent(name));
        ASSERT_NE(label, nullptr);
        QWidget& widget = NativeWidget(*label);
        EXPECT_EQ(widget.height(), 14);
        // grab renders the label as it is shown. A baseline 11 pixels below the top puts the last
        // ink on row 10, counting rows from 0.
        EXPECT_EQ(LowestInkRow(widget.grab().toImage()), 10);
    }
}

} // namespace
