#pragma once

#include <QImage>
#include <QString>

// Reads a picture in the format its file name's suffix names. Naming the format
// keeps Qt from loading every image plugin to guess it, which costs start-up time.
QImage ReadPicture(const QString& path);
