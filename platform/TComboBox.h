#pragma once

#include "platform/TNotifyEvent.h"

#include <QComboBox>

// A drop-down list the user chooses from and cannot type into. OnChange fires
// on the user's selection only, not when ItemIndex is set from code.
class TComboBox : public QComboBox {
public:
    explicit TComboBox(QWidget* parent);

    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }
    QString Text() const { return currentText(); }
    void SetItems(const QStringList& items);

    TNotifyEvent OnChange;
};
