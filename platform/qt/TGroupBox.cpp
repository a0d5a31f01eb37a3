#include "platform/TGroupBox.h"

#include "platform/qt/Native.h"

#include <QGroupBox>
#include <QPainter>
#include <qdrawutil.h>

namespace {

class NativeGroupBox : public QGroupBox {
public:
    NativeGroupBox(QWidget* parent, TGroupBox* /*control*/) : QGroupBox(parent) {}

protected:
    // An etched frame with the caption in its top line. Drawn here: the style's own
    // frame is a picture whose loading costs start-up time.
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        const int lineTop = metrics.height() / 2;
        qDrawShadeRect(&painter, 0, lineTop, width(), height() - lineTop, palette(), true, 1);
        const QRect caption(8, 0, metrics.horizontalAdvance(title()), metrics.height());
        painter.fillRect(caption, palette().window());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, title());
    }
};

} // namespace

TGroupBox::TGroupBox(TWinControl* parent)
    : TWinControl(parent, MakeNative<NativeGroupBox>(parent, this)) {}

String TGroupBox::Caption() const {
    return FromQString(NativeAs<QGroupBox>(*this).title());
}

void TGroupBox::SetCaption(const String& caption) {
    NativeAs<QGroupBox>(*this).setTitle(ToQString(caption));
}
