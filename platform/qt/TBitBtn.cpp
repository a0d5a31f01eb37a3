/*
 * Makes a bitmap button on the shared native push button and sets its glyph: the picture is a
 * strip of equal-width images, the first for the normal state and the second, if present, for the
 * disabled one.
 */
#include "platform/TBitBtn.h"

#include "platform/qt/NativeButton.h"
#include "platform/qt/Picture.h"

#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QPixmap>

TBitBtn::TBitBtn(TWinControl* parent) : TButton(parent, MakeNative<NativeButton>(parent, this)) {}

void TBitBtn::SetGlyph(std::string_view picture, int numGlyphs) {
    auto& button = NativeAs<QPushButton>(*this);
    const QImage glyph = ReadPicture(picture);
    if (glyph.isNull() || numGlyphs < 1) {
        button.setIcon(QIcon());
        return;
    }
    // The bottom-left pixel gives the colour made transparent in every part.
    const QColor transparent = glyph.pixelColor(0, glyph.height() - 1);
    const int width = glyph.width() / numGlyphs;
    auto image = [&](int index) {
        QPixmap part = QPixmap::fromImage(glyph.copy(index * width, 0, width, glyph.height()));
        part.setMask(part.createMaskFromColor(transparent));
        return part;
    };
    QIcon icon(image(0));
    if (numGlyphs > 1) {
        icon.addPixmap(image(1), QIcon::Disabled);
    }
    button.setIcon(icon);
    button.setIconSize(QSize(width, glyph.height()));
}
