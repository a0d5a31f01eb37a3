/*
 * Implements the Qt side of TControl and TWinControl: each control owns an Impl that holds its
 * QWidget, and the geometry, font, visibility and focus members read and write that widget
 * directly. The helpers convert String to QString and TColor to QColor, resolving system colours
 * from the application palette first. Each widget is found again through its "tessarelControl"
 * property: ControlOf walks up the parent widgets to the nearest one that carries it, and the
 * destructor clears it on the widget and on all its descendants before the components go.
 * FocusWidget sends a page control's focus to its tab bar.
 */
#include "platform/TPageControl.h"
#include "platform/qt/Native.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QTabBar>
#include <QTabWidget>
#include <cstdlib>

TControl::Impl::Impl(QWidget* native) : widget(native) {}

TControl::Impl::~Impl() {
    // data() yields the raw widget; deleting a null pointer does nothing.
    delete widget.data();
}

QString ToQString(const String& text) {
    // Both sides hold UTF-16, so the text passes unchanged.
    return QString::fromStdU16String(text.U16());
}

String FromQString(const QString& text) {
    return String(text.toStdU16String());
}

TColor ResolvedColor(TColor color) {
    // A plain colour passes through unchanged.
    if (!color.IsSystem()) {
        return color;
    }
    // Window maps to the palette's Base role and every other system colour to Button, so
    // ButtonFace takes the button colour.
    const QColor resolved = QApplication::palette().color(
        color.SystemColor() == TSystemColor::Window ? QPalette::Base : QPalette::Button);
    return TColor::Rgb(static_cast<std::uint8_t>(resolved.red()),
                       static_cast<std::uint8_t>(resolved.green()),
                       static_cast<std::uint8_t>(resolved.blue()));
}

QColor ToQColor(TColor color) {
    // Resolved first, so a system colour becomes a concrete RGB value; the result is always
    // opaque.
    const TColor resolved = ResolvedColor(color);
    return QColor(resolved.Red(), resolved.Green(), resolved.Blue());
}

void SetColorRole(QWidget& widget, QPalette::ColorRole role, TColor color) {
    // Copy, change one role, set it back: every other role of the widget keeps its colour.
    QPalette colors = widget.palette();
    colors.setColor(role, ToQColor(color));
    widget.setPalette(colors);
}

QWidget& NativeWidget(const TControl& control) {
    // Precondition: the control still has its widget.
    return *control.Native().widget;
}

QWidget& FocusWidget(const TWinControl& control) {
    if (const auto* pages = dynamic_cast<const TPageControl*>(&control)) {
        // For a page control the tab bar takes the focus, the tab order and the tab stop.
        return *NativeAs<QTabWidget>(*pages).tabBar();
    }
    return NativeWidget(control);
}

QWidget* ParentWidget(TWinControl* parent) {
    // A null parent yields no parent widget, which makes a top-level widget.
    return parent ? &NativeWidget(*parent) : nullptr;
}

TControl* ControlOf(const QWidget* widget) {
    // Walking up lets an inner widget, such as a combo box's list view, find the control it
    // belongs to.
    for (; widget; widget = widget->parentWidget()) {
        const QVariant control = widget->property("tessarelControl");
        if (control.isValid()) {
            return static_cast<TControl*>(control.value<void*>());
        }
    }
    return nullptr;
}

TControl::TControl(TWinControl* parent, std::unique_ptr<Impl> impl)
    : TComponent(parent), parent_(parent), impl_(std::move(impl)) {}

// Qt moves the focus while widgets go, which would fire handlers whose objects may be
// gone already: the widgets leave the layer first. The children go before the widget
// they sit on.
TControl::~TControl() {
    // The widget may already be null; there is then nothing to unmark.
    if (QWidget* widget = impl_->widget) {
        widget->setProperty("tessarelControl", QVariant());
        // findChildren searches recursively, so nested widgets lose the mark too.
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            child->setProperty("tessarelControl", QVariant());
        }
    }
    // Runs only after every mark is cleared, so a focus change during destruction finds no
    // control.
    DestroyComponents();
}

void TControl::SetName(std::string name) {
    // The Qt object name is set before the base class records the name.
    NativeWidget(*this).setObjectName(QString::fromStdString(name));
    TComponent::SetName(std::move(name));
}

int TControl::Left() const {
    const QWidget& widget = NativeWidget(*this);
    // A window reports its frame position, title bar included; a child reports its position inside
    // its parent.
    return widget.isWindow() ? widget.frameGeometry().x() : widget.x();
}

int TControl::Top() const {
    const QWidget& widget = NativeWidget(*this);
    return widget.isWindow() ? widget.frameGeometry().y() : widget.y();
}

int TControl::Width() const {
    return NativeWidget(*this).width();
}

int TControl::Height() const {
    return NativeWidget(*this).height();
}

void TControl::SetLeft(int left) {
    // Moves only horizontally and keeps the current Top.
    NativeWidget(*this).move(left, Top());
}

void TControl::SetTop(int top) {
    NativeWidget(*this).move(Left(), top);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    QWidget& widget = NativeWidget(*this);
    widget.move(left, top);
    widget.resize(width, height);
}

// The font on the widget itself (children inherit it) and its colour on every text
// role.
void TControl::SetFont(const TFont& font) {
    font_ = font;
    QWidget& widget = NativeWidget(*this);
    // The font name is read as Latin-1.
    QFont qtFont(QString::fromLatin1(font.Name.data(), static_cast<qsizetype>(font.Name.size())));
    // The sign is dropped, so -11 and 11 both give an 11-pixel font.
    qtFont.setPixelSize(std::abs(font.Height));
    qtFont.setBold(font.Bold);
    qtFont.setUnderline(font.Underline);
    widget.setFont(qtFont);
    QPalette colors = widget.palette();
    // The font colour goes on every text role, so labels, inputs and buttons all show it.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        colors.setColor(role, ToQColor(font.Color));
    }
    widget.setPalette(colors);
}

bool TControl::Visible() const {
    // False while any ancestor is hidden, even if the widget itself was shown.
    return NativeWidget(*this).isVisible();
}

bool TWinControl::TabStop() const {
    // StrongFocus includes the TabFocus bit and ClickFocus does not.
    return FocusWidget(*this).focusPolicy() & Qt::TabFocus;
}

void TWinControl::SetTabStop(bool tabStop) {
    // Without a tab stop the control still takes the focus when clicked.
    FocusWidget(*this).setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TWinControl::Focused() const {
    return FocusWidget(*this).hasFocus();
}

void TWinControl::SetFocus() {
    FocusWidget(*this).setFocus(Qt::OtherFocusReason);
}
