/*
 * Shows a picture in a label at its own size, anchored top-left and never scaled.
 */
#include "platform/TImage.h"

#include "platform/Picture.h"

#include <QPixmap>

TImage::TImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

void TImage::SetPicture(const QString& resourcePath) {
    // A picture that cannot be read gives an empty pixmap, so nothing is shown.
    setPixmap(QPixmap::fromImage(ReadPicture(resourcePath)));
}
