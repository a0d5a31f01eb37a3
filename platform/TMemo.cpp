/*
 * Sets up a plain-text edit as a frameless box without scroll bars that wraps at its width and
 * centres every line.
 */
#include "platform/TMemo.h"

#include "platform/TColor.h"

#include <QTextDocument>
#include <QTextOption>

TMemo::TMemo(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    // With tabChangesFocus, Tab moves the focus instead of inserting a tab character.
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    QTextOption centred(Qt::AlignHCenter);
    // A word too long for the width is broken anywhere, since no horizontal scroll bar can show
    // it.
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDefaultTextOption(centred);
}

void TMemo::SetColor(const QColor& color) {
    // The Base role is the background of the text area.
    SetColorRole(*this, QPalette::Base, color);
}
