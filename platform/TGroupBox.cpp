/*
 * Paints the group box itself: a sunken frame whose top line runs at half the caption's height,
 * with the caption drawn on a filled strip 8 pixels from the left.
 */
#include "platform/TGroupBox.h"

#include <QPainter>
#include <qdrawutil.h>

void TGroupBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // With a font 14 pixels high, the frame starts at y 7 and is 7 pixels shorter than the box.
    const int lineTop = metrics.height() / 2;
    qDrawShadeRect(&painter, 0, lineTop, width(), height() - lineTop, palette(), true, 1);
    const QRect caption(8, 0, metrics.horizontalAdvance(title()), metrics.height());
    // The fill hides the frame line behind the caption text.
    painter.fillRect(caption, palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, title());
}
