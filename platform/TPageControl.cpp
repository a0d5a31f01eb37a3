#include "platform/TPageControl.h"

#include <algorithm>

TTabSheet::~TTabSheet() {
    pageControl_->RemovePage(this);
}

int TTabSheet::PageIndex() const {
    const auto& pages = pageControl_->pages_;
    const auto at = std::find(pages.begin(), pages.end(), this);
    return at == pages.end() ? -1 : static_cast<int>(at - pages.begin());
}

TPageControl::~TPageControl() {
    DestroyComponents();
}

// The first page added is selected; a later one leaves the selection where it is.
void TPageControl::InsertPage(TTabSheet* page) {
    const int selected = TabIndex();
    pages_.push_back(page);
    AddPageButton(*page);
    SetTabIndex(selected < 0 ? 0 : selected);
}

// The selected page stays selected; when it goes itself, the page after it takes its
// place, or the one before when it was the last.
void TPageControl::RemovePage(TTabSheet* page) {
    const int index = page->PageIndex();
    if (index < 0) {
        return;
    }
    const int selected = TabIndex();
    pages_.erase(pages_.begin() + index);
    RemovePageButton(index);
    SetTabIndex(selected > index || selected >= PageCount() ? selected - 1 : selected);
}
