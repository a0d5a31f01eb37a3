#include "platform/TLabel.h"

#include "platform/qt/Native.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace {

// The original platform draws a line of 11-pixel Arial 14 pixels high with its
// baseline 11 pixels below the top. Liberation Sans, which stands in for Arial with
// the same widths, makes that line 13 pixels with the baseline at 10. A label is
// placed by its top, so its text goes down by the difference and the label takes
// the original's height: the baseline is where the original's is, level with the
// text of the fields beside it. That is the line of the window's font; for other
// sizes the original's line is not known here, and they keep the toolkit's.
constexpr int kWindowFontPixels = 11;
constexpr int kOriginalAscent = 11;
constexpr int kOriginalLineHeight = 14;

// The box QLabel lays an unwrapped text out in to find its size.
constexpr int kMeasuringExtent = 2000;

// The size the label's size hint gives it. The hint lays the text out three times,
// for its minimum sizes too; a label of this layer (plain text without frame,
// margin, indent or word wrap) is the box of its text laid out once, as the hint
// finds it. An empty text and one with a mnemonic take the hint's own way.
QSize FittedSize(QLabel& label) {
    label.ensurePolished();
    const QString text = label.text();
    if (text.isEmpty() || text.contains(u'&')) {
        return label.sizeHint();
    }
    const QMargins margins = label.contentsMargins();
    const QSize around(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QRect box =
        label.fontMetrics().boundingRect(0, 0, kMeasuringExtent - around.width(), kMeasuringExtent,
                                         Qt::AlignLeft | Qt::TextExpandTabs, text);
    return box.size() + around;
}

// Takes the size of its text, on the original's baseline.
void FitToText(QLabel& label) {
    const QFont& font = label.font();
    const bool windowFont =
        font.family() == QLatin1String("Arial") && font.pixelSize() == kWindowFontPixels;
    const int lower = windowFont ? std::max(0, kOriginalAscent - QFontMetrics(font).ascent()) : 0;
    label.setContentsMargins(0, lower, 0, 0);
    QSize size = FittedSize(label);
    const int taller = windowFont ? std::max(0, kOriginalLineHeight - size.height()) : 0;
    if (taller > 0) {
        label.setContentsMargins(0, lower, 0, taller);
        size.rheight() += taller;
    }
    label.resize(size);
}

class NativeLabel : public QLabel {
public:
    NativeLabel(QWidget* parent, TLabel* /*control*/) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
    }

protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            FitToText(*this);
        }
    }
};

QLabel& Widget(const TLabel& label) {
    return NativeAs<QLabel>(label);
}

} // namespace

TLabel::TLabel(TWinControl* parent) : TControl(parent, MakeNative<NativeLabel>(parent, this)) {}

String TLabel::Caption() const {
    return FromQString(Widget(*this).text());
}

void TLabel::SetCaption(const String& caption) {
    QLabel& label = Widget(*this);
    const QString text = ToQString(caption);
    const bool changed = text != label.text();
    label.setText(text);
    FitToText(label);
    if (changed && label.accessibleName().isEmpty()) {
        // The text is the label's accessible name: a screen reader reads the new one.
        QAccessibleEvent event(&label, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    Widget(*this).setBuddy(control ? &FocusWidget(*control) : nullptr);
}

void TLabel::SetDescription(const String& description) {
    Widget(*this).setAccessibleDescription(ToQString(description));
}
