/*
 * Shows a picture on a QLabel at its own size, in the top-left corner and unscaled; SetPicture
 * replaces the pixmap.
 */
#include "platform/TImage.h"

#include "platform/qt/Native.h"
#include "platform/qt/Picture.h"

#include <QLabel>
#include <QPixmap>

namespace {

class NativeImage : public QLabel {
public:
    NativeImage(QWidget* parent, TImage* /*control*/) : QLabel(parent) {
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A picture larger than the control is clipped, not shrunk.
        setScaledContents(false);
    }
};

} // namespace

TImage::TImage(TWinControl* parent) : TControl(parent, MakeNative<NativeImage>(parent, this)) {}

void TImage::SetPicture(std::string_view picture) {
    NativeAs<QLabel>(*this).setPixmap(QPixmap::fromImage(ReadPicture(picture)));
}
