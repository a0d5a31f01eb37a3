#pragma once

#include <QLabel>

// A picture drawn at its own size at the top-left corner of the box.
class TImage : public QLabel {
public:
    explicit TImage(QWidget* parent);

    void SetPicture(const QString& resourcePath);
};
