/*
 * Makes a non-editable combo box whose activated signal, which is sent for a user's choice, calls
 * OnChange through RunHandler.
 */
#include "platform/TComboBox.h"

#include "platform/TApplication.h"

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this] {
        if (OnChange) {
            RunHandler([&] { OnChange(this); });
        }
    });
}

void TComboBox::SetItems(const QStringList& items) {
    // Clearing first makes the items replace the list rather than add to it.
    clear();
    addItems(items);
}
