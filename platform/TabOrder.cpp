#include "platform/TabOrder.h"

#include "platform/TPageControl.h"

#include <QVariant>
#include <algorithm>
#include <vector>

namespace {

constexpr const char* kTabOrderProperty = "TabOrder";

std::vector<QWidget*> NumberedChildren(const QWidget& parent) {
    std::vector<QWidget*> children;
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (TabOrder(*child) >= 0) {
            children.push_back(child);
        }
    }
    std::stable_sort(children.begin(), children.end(),
                     [](QWidget* a, QWidget* b) { return TabOrder(*a) < TabOrder(*b); });
    return children;
}

void CollectChain(const QWidget& parent, std::vector<QWidget*>& chain) {
    for (QWidget* child : NumberedChildren(parent)) {
        if (auto* pageControl = dynamic_cast<TPageControl*>(child)) {
            chain.push_back(pageControl->PageButtons());
            for (int page = 0; page < pageControl->count(); ++page) {
                CollectChain(*pageControl->widget(page), chain);
            }
            continue;
        }
        if (child->focusPolicy() != Qt::NoFocus) {
            chain.push_back(child);
        }
        CollectChain(*child, chain);
    }
}

} // namespace

void SetTabOrder(QWidget& control, int order) {
    control.setProperty(kTabOrderProperty, order);
}

int TabOrder(const QWidget& control) {
    const QVariant order = control.property(kTabOrderProperty);
    return order.isValid() ? order.toInt() : -1;
}

void LinkTabChain(QWidget& window) {
    std::vector<QWidget*> chain;
    CollectChain(window, chain);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}
