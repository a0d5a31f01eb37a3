/*
 * Builds a form's Tab chain by walking the control tree depth first, each parent's children in
 * ascending TabOrder, and moves the focus along such a chain. NumberedChildren orders one level,
 * CollectChain recurses into a flat list that LinkTabChain hands to the form, and
 * MoveFocusAlongTabChain later steps through that list.
 */
#include "platform/TabOrder.h"

#include "platform/TEdit.h"
#include "platform/TForm.h"
#include "platform/TPageControl.h"

#include <algorithm>
#include <vector>

namespace {

// Only window controls with a TabOrder of zero or more; stable_sort keeps equal numbers in
// Components() order.
std::vector<TWinControl*> NumberedChildren(const TWinControl& parent) {
    std::vector<TWinControl*> children;
    for (TComponent* component : parent.Components()) {
        auto* child = dynamic_cast<TWinControl*>(component);
        if (child && child->TabOrder() >= 0) {
            children.push_back(child);
        }
    }
    std::stable_sort(children.begin(), children.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    return children;
}

void CollectChain(const TWinControl& parent, std::vector<TWinControl*>& chain) {
    for (TWinControl* child : NumberedChildren(parent)) {
        // A page control joins once, for its page buttons, then its pages' contents follow page by
        // page; its other children are not visited.
        if (auto* pageControl = dynamic_cast<TPageControl*>(child)) {
            chain.push_back(pageControl);
            for (int page = 0; page < pageControl->PageCount(); ++page) {
                CollectChain(*pageControl->Pages(page), chain);
            }
            continue;
        }
        // A control that cannot take the focus still has its children collected.
        if (child->CanFocus()) {
            chain.push_back(child);
        }
        CollectChain(*child, chain);
    }
}

} // namespace

void LinkTabChain(TForm& form) {
    std::vector<TWinControl*> chain;
    CollectChain(form, chain);
    form.SetTabChain(chain);
}

void MoveFocusAlongTabChain(std::span<TWinControl* const> chain, const TControl* focused,
                            bool forward, bool (*takesTab)(const TWinControl& control)) {
    const int count = static_cast<int>(chain.size());
    // With no focused control in the chain, the first step lands on the first control going
    // forward or the last going back.
    int at = forward ? -1 : count;
    for (int i = 0; i < count; ++i) {
        if (chain[static_cast<std::size_t>(i)] == focused) {
            at = i;
        }
    }
    for (int step = 1; step <= count; ++step) {
        // The double modulo wraps negatives: count 4, at 0, going back gives (-1 % 4 + 4) % 4 = 3,
        // the last control; an empty chain never enters the loop.
        const int index = ((at + (forward ? step : -step)) % count + count) % count;
        TWinControl* next = chain[static_cast<std::size_t>(index)];
        if (takesTab(*next)) {
            next->SetFocus();
            if (auto* edit = dynamic_cast<TEdit*>(next)) {
                edit->SelectAll();
            }
            return;
        }
    }
}
