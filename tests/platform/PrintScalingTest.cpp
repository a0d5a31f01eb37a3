// What a form's print puts on the page: the client area as on the screen, scaled by
// the printer's resolution against the window's 96 dots per inch, at the printable
// area's top-left corner, one page per print.
#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/TLabel.h"
#include "tests/support/PrintCapture.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

namespace {

struct Box {
    int left = -1, top = -1, right = -1, bottom = -1; // right and bottom exclusive
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// Where anything but white paper is.
Box Marked(const PrintCapture::Page& page) {
    Box box;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            if ((page.pixels[static_cast<std::size_t>(y) * page.width + x] & 0xFFFFFF) ==
                0xFFFFFF) {
                continue;
            }
            box.left = box.left < 0 ? x : std::min(box.left, x);
            box.top = box.top < 0 ? y : box.top;
            box.right = std::max(box.right, x + 1);
            box.bottom = y + 1;
        }
    }
    return box;
}

class PrintScaling : public testing::TestWithParam<int> {};

TEST_P(PrintScaling, TheClientAreaFillsItsSizeAtThePrintersResolutionFromTheCorner) {
    const int dotsPerInch = GetParam();
    TForm form(Application);
    form.SetClientSize(240, 144);
    form.SetColor(TColor::Rgb(200, 0, 0));
    auto* label = new TLabel(&form);
    label->SetCaption(u"printed");
    ASSERT_TRUE(user::ShowActive(form));

    PrintCapture capture(dotsPerInch);
    form.Print();

    EXPECT_EQ(capture.Jobs(), 1);
    ASSERT_EQ(capture.Pages().size(), 1u);
    const Box marked = Marked(capture.Pages()[0]);
    EXPECT_EQ(marked.left, 0);
    EXPECT_EQ(marked.top, 0);
    EXPECT_NEAR(marked.Width(), 240 * dotsPerInch / 96, 1);
    EXPECT_NEAR(marked.Height(), 144 * dotsPerInch / 96, 1);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PrintScaling, testing::Values(96, 300, 600));

} // namespace
