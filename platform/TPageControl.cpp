#include "platform/TPageControl.h"

#include "platform/TApplication.h"

TTabSheet::TTabSheet(TPageControl* pageControl) : pageControl_(pageControl) {
    pageControl->addTab(this, QString());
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

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    setDocumentMode(true);
    tabBar()->setDrawBase(false);
    // A click on a page button takes the focus, so the field left fires its OnExit
    // before the page changes.
    tabBar()->setFocusPolicy(Qt::StrongFocus);
    tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { border: 1px solid palette(mid); border-radius: 2px;"
        " padding: 3px 6px; margin: 1px; background: palette(button); }"
        "QTabBar::tab:selected { background: palette(midlight); border-color: palette(dark); }"));
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!changingFromCode_ && OnChange) {
            RunHandler([&] { OnChange(this); });
        }
    });
}

void TPageControl::SetTabIndex(int index) {
    changingFromCode_ = true;
    setCurrentIndex(index);
    changingFromCode_ = false;
}
