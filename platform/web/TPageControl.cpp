/*
 * Builds the page control as a row of page buttons over a stack of pages, each TTabSheet being one
 * page with its own button. The buttons vector is indexed like the pages, so a page's index picks
 * its button. Select shows one page, hides the rest and moves the Tab stop and any focus to its
 * button. Clicks and keys on the buttons go through SelectByUser, which also runs OnChange;
 * SetTabIndex does not.
 */
#include "platform/TPageControl.h"

#include "platform/TApplication.h"
#include "platform/web/Native.h"

#include <algorithm>
#include <vector>

using emscripten::val;

namespace {

// A row of page buttons (tabs), one per page, and the pages below it. The selected
// page's button takes the focus for the page control; the arrow keys, Home and End on
// it turn the pages.
struct NativePageControl : TControl::Impl {
    explicit NativePageControl(const TWinControl* parent)
        : Impl(CreateElement(parent, "div", "page-control")) {
        row = Document().call<val>("createElement", val("div"));
        row.set("className", val("page-buttons"));
        row.call<void>("setAttribute", val("role"), val("tablist"));
        element.call<void>("appendChild", row);
        stack = Document().call<val>("createElement", val("div"));
        stack.set("className", val("pages"));
        element.call<void>("appendChild", stack);
    }

    // The pages lie on one another in the area below the row, which the style sheet
    // sizes to the row's font.
    val ChildArea() const override { return stack; }

    bool OnEvent(TControl& control, std::string_view type, const val& event) override;

    // With no page selected (-1), or an index past the buttons, the row takes the focus.
    val FocusElement() const override {
        return selected >= 0 && selected < static_cast<int>(buttons.size())
                   ? buttons[static_cast<std::size_t>(selected)]
                   : row;
    }

    val row = val::undefined();
    val stack = val::undefined();
    std::vector<val> buttons;
    int selected = -1;
};

NativePageControl& NativeOf(const TPageControl& pages) {
    return static_cast<NativePageControl&>(pages.Native());
}

int IndexOf(const NativePageControl& native, const val& button) {
    for (std::size_t i = 0; i < native.buttons.size(); ++i) {
        if (native.buttons[i].strictlyEquals(button)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Only the selected page's button is in the browser's Tab order.
void Select(const TPageControl& pages, int index) {
    NativePageControl& native = NativeOf(pages);
    // This is asked before the change, since FocusElement follows selected and would answer for
    // the new button afterwards.
    const bool hadFocus = pages.Focused();
    native.selected = index;
    // Index -1 hides every page. The loop reads one button for each page.
    for (int i = 0; i < pages.PageCount(); ++i) {
        const bool shown = i == index;
        val button = native.buttons[static_cast<std::size_t>(i)];
        button.call<void>("setAttribute", val("aria-selected"), val(shown ? "true" : "false"));
        // With the control's tab stop off, even the selected button stays out of Tab.
        button.set("tabIndex", val(shown && native.tabStop ? 0 : -1));
        ElementOf(*pages.Pages(i)).set("hidden", val(!shown));
    }
    // The focus follows the selection to the new button, or to the row when there is none.
    if (hadFocus) {
        native.FocusElement().call<void>("focus");
    }
}

// The user's choice of a page: OnChange once the page is visible.
void SelectByUser(TPageControl& pages, int index) {
    // Select runs first, so OnChange sees the new TabIndex and the shown page.
    Select(pages, index);
    if (pages.OnChange) {
        RunHandler([&] { pages.OnChange(&pages); });
    }
}

bool NativePageControl::OnEvent(TControl& control, std::string_view type, const val& event) {
    auto& pages = static_cast<TPageControl&>(control);
    const int index = IndexOf(*this, event["currentTarget"]);
    if (type == "click") {
        // A click on the page already shown does nothing, so OnChange runs only on a change.
        if (index >= 0 && index != selected) {
            SelectByUser(pages, index);
            // The new button is focused whether or not the control had the focus before.
            FocusElement().call<void>("focus");
        }
        return false;
    }
    if (type != "keydown") {
        return false;
    }
    // The next or previous page, without going round the end; the first or the last.
    const std::string key = event["key"].as<std::string>();
    const int last = pages.PageCount() - 1;
    int next = selected;
    if (key == "ArrowLeft" || key == "ArrowRight") {
        // Clamped at the ends: on the last of 3 pages, ArrowRight gives clamp(2 + 1, 0, 2) = 2 and
        // nothing changes; with none selected, ArrowLeft gives 0.
        next = std::clamp(selected + (key == "ArrowRight" ? 1 : -1), 0, last);
    } else if (key == "Home" || key == "End") {
        next = key == "Home" ? 0 : last;
    } else {
        return false;
    }
    if (next != selected) {
        SelectByUser(pages, next);
        FocusElement().call<void>("focus");
    }
    // The key counts as handled even when the page stays at an end.
    return true;
}

// The id is kind followed by the element's data-control attribute: "tab-" and 3 give "tab-3".
std::string ElementId(const TControl& control, const char* kind) {
    return kind + ElementOf(control).call<std::string>("getAttribute", val("data-control"));
}

} // namespace

TTabSheet::TTabSheet(TPageControl* pageControl)
    : TWinControl(pageControl, MakeNative(pageControl, "div", "page")), pageControl_(pageControl) {
    ElementOf(*this).call<void>("setAttribute", val("role"), val("tabpanel"));
    pageControl_->InsertPage(this);
}

String TTabSheet::Caption() const {
    // A sheet whose index has no button makes at throw rather than read past the vector.
    return TextOf(
        NativeOf(*pageControl_).buttons.at(static_cast<std::size_t>(PageIndex()))["textContent"]);
}

void TTabSheet::SetCaption(const String& caption) {
    NativeOf(*pageControl_)
        .buttons.at(static_cast<std::size_t>(PageIndex()))
        .set("textContent", JsText(caption));
}

TPageControl::TPageControl(TWinControl* parent)
    : TWinControl(parent, std::make_unique<NativePageControl>(parent)) {}

int TPageControl::TabIndex() const {
    return NativeOf(*this).selected;
}

void TPageControl::SetTabIndex(int index) {
    // No OnChange runs; only the user's choice runs it.
    Select(*this, index);
}

// The button and its page name each other for assistive technology.
void TPageControl::AddPageButton(TTabSheet& page) {
    NativePageControl& native = NativeOf(*this);
    val button = Document().call<val>("createElement", val("button"));
    button.set("type", val("button"));
    button.set("className", val("page-button"));
    button.call<void>("setAttribute", val("role"), val("tab"));
    const std::string buttonId = ElementId(page, "tab-");
    const std::string pageId = ElementId(page, "page-");
    button.set("id", val(buttonId));
    button.call<void>("setAttribute", val("aria-controls"), val(pageId));
    ElementOf(page).set("id", val(pageId));
    // A sheet with data-control 3 gets "page-3" and its button "tab-3", each naming the other.
    ElementOf(page).call<void>("setAttribute", val("aria-labelledby"), val(buttonId));
    native.row.call<void>("appendChild", button);
    native.buttons.push_back(button);
    Listen(*this, button, "click");
    Listen(*this, button, "keydown");
}

void TPageControl::RemovePageButton(int index) {
    NativePageControl& native = NativeOf(*this);
    // The button goes from the row and the vector alike, keeping the indexes in step with the
    // pages; selected is left as it is.
    native.buttons[static_cast<std::size_t>(index)].call<void>("remove");
    native.buttons.erase(native.buttons.begin() + index);
}
