#pragma once

#include <QGroupBox>

// A frame with a caption; children are placed relative to its top-left corner.
class TGroupBox : public QGroupBox {
public:
    explicit TGroupBox(QWidget* parent) : QGroupBox(parent) {}

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }

protected:
    // An etched frame with the caption in its top line. Drawn here: the style's
    // own frame is a picture whose loading costs start-up time.
    void paintEvent(QPaintEvent* event) override;
};
