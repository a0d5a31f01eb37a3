#pragma once

#include "platform/String.h"
#include "platform/TControl.h"

#include <vector>

class TPageControl;

// One page of a page control; its caption is the text of its page button.
class TTabSheet : public TWinControl {
public:
    // Adds the page after the last one; the first page added is selected, which
    // fires no OnChange.
    explicit TTabSheet(TPageControl* pageControl);
    ~TTabSheet() override;

    String Caption() const;
    void SetCaption(const String& caption);
    int PageIndex() const;
    TPageControl* PageControl() const noexcept { return pageControl_; }
    bool CanFocus() const override { return false; }

private:
    TPageControl* pageControl_;
};

// Pages chosen with a row of flat page buttons, which take the focus for the page
// control. OnChange fires only when the user selects another page (click, arrow
// keys on the page buttons, Ctrl+Tab, Ctrl+Page Down/Up, the mouse wheel), once the
// new page is visible; SetTabIndex fires nothing.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TWinControl* parent);
    // The pages go first: each leaves the list below as it goes.
    ~TPageControl() override;

    int TabIndex() const;
    void SetTabIndex(int index);
    int PageCount() const noexcept { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const { return pages_.at(static_cast<std::size_t>(index)); }

    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    // The list of pages and the selection, the same for every backend.
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    // The backend's part: a button for the page added last, after the others; the button
    // of the page that was at index gone. Neither changes the selection.
    void AddPageButton(TTabSheet& page);
    void RemovePageButton(int index);

    std::vector<TTabSheet*> pages_;
};
