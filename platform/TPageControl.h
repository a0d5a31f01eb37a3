#pragma once

#include "platform/TNotifyEvent.h"

#include <QTabBar>
#include <QTabWidget>

class TPageControl;

// One page of a page control; its caption is the text of its page button.
class TTabSheet : public QWidget {
public:
    explicit TTabSheet(TPageControl* pageControl);

    QString Caption() const;
    void SetCaption(const QString& caption);
    int PageIndex() const;

private:
    TPageControl* pageControl_;
};

// Pages chosen with a row of flat buttons. OnChange fires only when the user
// selects another page, once the new page is visible; SetTabIndex fires nothing.
class TPageControl : public QTabWidget {
public:
    explicit TPageControl(QWidget* parent);

    int TabIndex() const { return currentIndex(); }
    void SetTabIndex(int index);
    // The row of page buttons, which takes the focus for the page control.
    QWidget* PageButtons() const { return tabBar(); }

    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    // Adding the first page selects it: a change from code, too.
    void AddPage(TTabSheet* page);

    bool changingFromCode_ = false;
};
