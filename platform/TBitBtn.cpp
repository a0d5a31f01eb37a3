/*
 * Loads a glyph strip and cuts it into equal-width images. The colour of the bottom-left pixel is
 * masked out. The first image becomes the normal icon and the second the disabled one.
 */
#include "platform/TBitBtn.h"

#include "platform/Picture.h"

#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QPixmap>

void TBitBtn::SetGlyph(const QString& resourcePath, int numGlyphs) {
    const QImage glyph = ReadPicture(resourcePath);
    // A picture that cannot be read, or a count below one, clears the icon.
    if (glyph.isNull() || numGlyphs < 1) {
        setIcon(QIcon());
        return;
    }
    const QColor transparent = glyph.pixelColor(0, glyph.height() - 1);
    // A 32-pixel-wide strip with numGlyphs 2 gives two 16-wide images; leftover columns from the
    // integer division are dropped, and any glyph after the second is not used.
    const int width = glyph.width() / numGlyphs;
    auto image = [&](int index) {
        QPixmap picture = QPixmap::fromImage(glyph.copy(index * width, 0, width, glyph.height()));
        picture.setMask(picture.createMaskFromColor(transparent));
        return picture;
    };
    QIcon icon(image(0));
    if (numGlyphs > 1) {
        icon.addPixmap(image(1), QIcon::Disabled);
    }
    setIcon(icon);
    setIconSize(QSize(width, glyph.height()));
}
