/*
 * Reads an image only in the format its suffix names.
 */
#include "platform/Picture.h"

#include <QFileInfo>
#include <QImageReader>

QImage ReadPicture(const QString& path) {
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    // With detection off, a suffix that does not match the content makes read fail and return a
    // null image.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
