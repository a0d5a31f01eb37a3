#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The root of the layer's classes: every control and component has a designer name,
// and an event handler receives the object whose event fired.
class TObject {
public:
    virtual ~TObject() = default;

    const std::string& Name() const noexcept { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// An object owned by another: the owner destroys what it owns, last made first, and
// one destroyed earlier leaves its owner's list. Controls are owned by their parent.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const noexcept { return owner_; }
    // What this one owns, in the order it was made.
    const std::vector<TComponent*>& Components() const noexcept { return components_; }
    // Among everything owned, at any depth; nullptr when no component has that name.
    TComponent* FindComponent(std::string_view name) const;

protected:
    // Destroys what this one owns now, for a derived class that must outlive it.
    void DestroyComponents() noexcept;

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};
