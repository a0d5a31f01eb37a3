#include "platform/TPageControl.h"

#include "platform/TApplication.h"

#include <QStyleOptionButton>
#include <QStylePainter>

TTabSheet::TTabSheet(TPageControl* pageControl) : pageControl_(pageControl) {
    pageControl->AddPage(this);
}

QString TTabSheet::Caption() const {
    return pageControl_->tabText(PageIndex());
}

void TTabSheet::SetCaption(const QString& caption) {
    pageControl_->setTabText(PageIndex(), caption);
}

int TTabSheet::PageIndex() const {
    return pageControl_->indexOf(this);
}

namespace {

// The row of page buttons: each page's button drawn as a flat push button, the
// selected one pressed in.
class FlatPageButtons : public QTabBar {
protected:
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

} // namespace

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new FlatPageButtons);
    setDocumentMode(true);
    tabBar()->setDrawBase(false);
    // A click on a page button takes the focus, so the field left fires its OnExit
    // before the page changes.
    tabBar()->setFocusPolicy(Qt::StrongFocus);
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!changingFromCode_ && OnChange) {
            RunHandler([&] { OnChange(this); });
        }
    });
}

void TPageControl::AddPage(TTabSheet* page) {
    changingFromCode_ = true;
    addTab(page, QString());
    changingFromCode_ = false;
}

void TPageControl::SetTabIndex(int index) {
    changingFromCode_ = true;
    setCurrentIndex(index);
    changingFromCode_ = false;
}
