#include "platform/ControlCaption.h"

#include "platform/Exception.h"
#include "platform/TButton.h"
#include "platform/TGroupBox.h"
#include "platform/TLabel.h"
#include "platform/TPageControl.h"

void SetControlCaption(QWidget& control, const QString& caption) {
    if (auto* label = dynamic_cast<TLabel*>(&control)) {
        label->SetCaption(caption);
    } else if (auto* button = dynamic_cast<TButton*>(&control)) {
        button->SetCaption(caption);
    } else if (auto* frame = dynamic_cast<TGroupBox*>(&control)) {
        frame->SetCaption(caption);
    } else if (auto* page = dynamic_cast<TTabSheet*>(&control)) {
        page->SetCaption(caption);
    } else {
        throw Exception("control has no caption: " + control.objectName().toStdString());
    }
}

QWidget& FindControl(QWidget& window, const QString& name) {
    auto* control = window.findChild<QWidget*>(name);
    if (control == nullptr) {
        throw Exception("no control named " + name.toStdString());
    }
    return *control;
}
