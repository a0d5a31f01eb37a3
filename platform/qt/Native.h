#pragma once

// The Qt backend's side of the layer: each control is one Qt widget. Only the
// backend's sources and the tests' Qt support include this.
#include "platform/String.h"
#include "platform/TControl.h"
#include "platform/qt/ApplicationFontScope.h"

#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

struct TControl::Impl {
    explicit Impl(QWidget* native);
    virtual ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Gone already when Qt has destroyed it with its parent widget.
    QPointer<QWidget> widget;
};

QString ToQString(const String& text);
String FromQString(const QString& text);
QColor ToQColor(TColor color);
// Sets one colour role of the widget; its children inherit it.
void SetColorRole(QWidget& widget, QPalette::ColorRole role, TColor color);

QWidget& NativeWidget(const TControl& control);
template <class Widget> Widget& NativeAs(const TControl& control) {
    return static_cast<Widget&>(NativeWidget(control));
}
// The widget a control of the layer stands for in the focus chain (the page buttons
// for a page control).
QWidget& FocusWidget(const TWinControl& control);
// The widget children of parent are placed on; nullptr for none.
QWidget* ParentWidget(TWinControl* parent);
// The layer's control a widget belongs to, looking at its parents too; nullptr for
// none.
TControl* ControlOf(const QWidget* widget);

// The native control of a new control of the layer: widget of the given class, on
// its parent's widget, marked as the control's.
template <class Widget, class Control>
std::unique_ptr<TControl::Impl> MakeNative(TWinControl* parent, Control* control) {
    auto* widget = new Widget(ParentWidget(parent), control);
    widget->setProperty("tessarelControl",
                        QVariant::fromValue(static_cast<void*>(static_cast<TControl*>(control))));
    return std::make_unique<TControl::Impl>(widget);
}

// The same for a text widget. A line edit or a text edit lays its empty text out
// once while it is made, in the application's font, before it takes its own: made
// while that font is its parent's, it loads no font that the window does not show.
template <class Widget, class Control>
std::unique_ptr<TControl::Impl> MakeNativeText(TWinControl* parent, Control* control) {
    const QWidget* parentWidget = ParentWidget(parent);
    if (!parentWidget) {
        return MakeNative<Widget>(parent, control);
    }
    const ApplicationFontScope madeIn(parentWidget->font());
    return MakeNative<Widget>(parent, control);
}

// The control of the layer behind a widget of the backend's own classes.
template <class Control> Control* Owner(const QWidget* widget) {
    return dynamic_cast<Control*>(ControlOf(widget));
}
