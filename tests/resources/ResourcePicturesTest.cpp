/*
 * Checks that the pictures built into the resources have the sizes and transparency the program
 * relies on. The Windows icon must decode to exactly the same pixels as the PNG icon.
 */
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace {

// The window loads the pictures under exactly these resource paths.
TEST(ResourcePictures, IconIs32x32WithTransparentCorners) {
    const QImage icon(":/tessarel/icon.png");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    // The corner must be fully transparent and the centre fully opaque.
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(16, 16)), 255);
}

TEST(ResourcePictures, LogoIs87x65AndOpaque) {
    const QImage logo(":/tessarel/logo.png");
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(87, 65));
    EXPECT_FALSE(logo.hasAlphaChannel());
}

TEST(ResourcePictures, PrinterGlyphHoldsTwo16x16ImagesOnOlive) {
    const QImage glyph(":/tessarel/printer.bmp");
    ASSERT_FALSE(glyph.isNull());
    EXPECT_EQ(glyph.size(), QSize(32, 16));
    // The bottom-left pixel is olive, the colour the button leaves out when it draws the glyph.
    EXPECT_EQ(glyph.pixel(0, glyph.height() - 1), qRgb(128, 128, 0));
}

// The program file's icon must show what the window and the desktop show.
TEST(ResourcePictures, WindowsIconDecodesToTheDesktopIcon) {
    // Both files are read from the resources directory on disk, not from the built-in resources.
    const QImage ico(QStringLiteral(TESSAREL_RESOURCES_DIR "/icon.ico"), "ico");
    const QImage png(QStringLiteral(TESSAREL_RESOURCES_DIR "/icon.png"));
    ASSERT_FALSE(ico.isNull());
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(ico.convertToFormat(QImage::Format_ARGB32),
              png.convertToFormat(QImage::Format_ARGB32));
}

} // namespace
