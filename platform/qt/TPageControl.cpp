#include "platform/TPageControl.h"

#include "platform/TApplication.h"
#include "platform/qt/Native.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The row of page buttons: each page's button drawn as a flat push button, the
// selected one pressed in.
class FlatPageButtons : public QTabBar {
protected:
    // The field left runs its exit over the page it is on before the wheel turns the
    // page, as it does before a click on a page button.
    void wheelEvent(QWheelEvent* event) override {
        setFocus(Qt::MouseFocusReason);
        QTabBar::wheelEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        for (int index = 0; index < count(); ++index) {
            QStyleOptionButton button;
            button.initFrom(this);
            button.rect = tabRect(index).adjusted(1, 1, -1, -1);
            button.text = tabText(index);
            button.features = QStyleOptionButton::Flat;
            button.state |= index == currentIndex() ? QStyle::State_Sunken : QStyle::State_Raised;
            if (!(hasFocus() && index == currentIndex())) {
                button.state &= ~QStyle::State_HasFocus;
            }
            painter.drawControl(QStyle::CE_PushButton, button);
        }
    }
};

class NativePageControl : public QTabWidget {
public:
    NativePageControl(QWidget* parent, TPageControl* /*control*/) : QTabWidget(parent) {
        setTabBar(new FlatPageButtons);
        setDocumentMode(true);
        tabBar()->setDrawBase(false);
        // A click on a page button takes the focus, so the field left fires its
        // OnExit before the page changes.
        tabBar()->setFocusPolicy(Qt::StrongFocus);
        connect(this, &QTabWidget::currentChanged, this, [this] {
            TPageControl* pages = Owner<TPageControl>(this);
            if (!changingFromCode && pages && pages->OnChange) {
                RunHandler([&] { pages->OnChange(pages); });
            }
        });
    }

    // Selecting a page from code, also by adding the first page, fires nothing.
    template <class Change> void FromCode(Change&& change) {
        changingFromCode = true;
        change();
        changingFromCode = false;
    }

protected:
    // Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+Page Down/Up from a field turn the page: the
    // focus goes to the page buttons first, as with a click, so that the field runs
    // its exit over the page it is on before the page changes.
    void keyPressEvent(QKeyEvent* event) override {
        const bool control = event->modifiers() & Qt::ControlModifier;
        const bool pageKey = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab ||
                             event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp;
        if (control && pageKey && !tabBar()->hasFocus()) {
            tabBar()->setFocus(Qt::OtherFocusReason);
        }
        // Qt turns the page on Ctrl+Tab only.
        if (control && (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp) &&
            count() > 1) {
            const int step = event->key() == Qt::Key_PageDown ? 1 : count() - 1;
            setCurrentIndex((currentIndex() + step) % count());
            event->accept();
            return;
        }
        QTabWidget::keyPressEvent(event);
    }

private:
    bool changingFromCode = false;
};

NativePageControl& Widget(const TPageControl& pages) {
    return NativeAs<NativePageControl>(pages);
}

class NativePage : public QWidget {
public:
    NativePage(QWidget* /*the page control adds it*/, TTabSheet* /*control*/) {}
};

} // namespace

TTabSheet::TTabSheet(TPageControl* pageControl)
    : TWinControl(pageControl, MakeNative<NativePage>(nullptr, this)), pageControl_(pageControl) {
    pageControl_->InsertPage(this);
}

String TTabSheet::Caption() const {
    return FromQString(Widget(*pageControl_).tabText(PageIndex()));
}

void TTabSheet::SetCaption(const String& caption) {
    Widget(*pageControl_).setTabText(PageIndex(), ToQString(caption));
}

TPageControl::TPageControl(TWinControl* parent)
    : TWinControl(parent, MakeNative<NativePageControl>(parent, this)) {}

int TPageControl::TabIndex() const {
    return Widget(*this).currentIndex();
}

void TPageControl::SetTabIndex(int index) {
    Widget(*this).FromCode([&] { Widget(*this).setCurrentIndex(index); });
}

void TPageControl::AddPageButton(TTabSheet& page) {
    Widget(*this).FromCode([&] { Widget(*this).addTab(&NativeWidget(page), QString()); });
}

void TPageControl::RemovePageButton(int index) {
    Widget(*this).FromCode([&] { Widget(*this).removeTab(index); });
}
