/*
 * Wraps a QTextEdit behind TMemo for plain, centred text that wraps at the widget's width, with no
 * frame and no scroll bars. The text and the background colour go straight to the widget.
 */
#include "platform/TMemo.h"

#include "platform/qt/Native.h"

#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

namespace {

class NativeMemo : public QTextEdit {
public:
    NativeMemo(QWidget* parent, TMemo* /*control*/) : QTextEdit(parent) {
        setAcceptRichText(false);
        // Tab moves the focus instead of inserting a tab character.
        setTabChangesFocus(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QTextEdit::WidgetWidth);
        QTextOption centred(Qt::AlignHCenter);
        // With no horizontal scroll bar, a word wider than the widget is broken mid-word.
        centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document()->setDefaultTextOption(centred);
    }
};

QTextEdit& Widget(const TMemo& memo) {
    return NativeAs<QTextEdit>(memo);
}

} // namespace

TMemo::TMemo(TWinControl* parent) : TWinControl(parent, MakeNativeText<NativeMemo>(parent, this)) {}

String TMemo::Text() const {
    return FromQString(Widget(*this).toPlainText());
}

void TMemo::SetText(const String& text) {
    Widget(*this).setPlainText(ToQString(text));
}

void TMemo::SetColor(TColor color) {
    SetColorRole(Widget(*this), QPalette::Base, color);
}
