/*
 * Reads an image: a name without a slash from the program's resources, else a file path, its
 * format fixed by the suffix.
 */
#include "platform/qt/Picture.h"

#include <QFileInfo>
#include <QImageReader>

QImage ReadPicture(std::string_view picture) {
    QString path = QString::fromUtf8(picture.data(), static_cast<qsizetype>(picture.size()));
    if (!path.contains('/')) {
        path.prepend(":/tessarel/");
    }
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
