/*
 * Each component registers with its owner when it is made. The owner deletes what it owns, last
 * made first. A component destroyed on its own removes itself from its owner's list.
 */
#include "platform/TObject.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) {
        owner_->components_.push_back(this);
    }
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) {
        // Removes this pointer from the owner's list.
        std::erase(owner_->components_, this);
    }
}

void TComponent::DestroyComponents() noexcept {
    while (!components_.empty()) {
        // Each delete shortens the list through the destructor's erase, so the loop ends; taking
        // the back deletes the last made first.
        delete components_.back(); // leaves the list in its destructor
    }
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    for (TComponent* component : components_) {
        // The search is depth first: a match among a component's descendants is returned before
        // later siblings are checked.
        if (component->Name() == name) {
            return component;
        }
        if (TComponent* inside = component->FindComponent(name)) {
            return inside;
        }
    }
    return nullptr;
}
