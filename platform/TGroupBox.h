#pragma once

#include <QGroupBox>

// A frame with a caption; children are placed relative to its top-left corner.
class TGroupBox : public QGroupBox {
public:
    explicit TGroupBox(QWidget* parent) : QGroupBox(parent) {}

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
};
