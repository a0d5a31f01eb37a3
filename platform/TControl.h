#pragma once

#include "platform/TFont.h"
#include "platform/TObject.h"

#include <functional>
#include <memory>
#include <optional>

class TWinControl;

// A control on a window: a place and size within its parent's client area, a font,
// and one native control of the backend behind it (Impl, defined by the backend).
// The parent owns it; a control made with new is destroyed with its parent.
class TControl : public TComponent {
public:
    struct Impl;

    ~TControl() override;

    TWinControl* Parent() const noexcept { return parent_; }
    void SetName(std::string name) override;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetBounds(int left, int top, int width, int height);

    // The control's own font, or its parent's when it has none; children without a
    // font of their own follow a change.
    const TFont& Font() const;
    void SetFont(const TFont& font);

    // Shown on the screen: the control and every parent visible.
    bool Visible() const;

    Impl& Native() const noexcept { return *impl_; }

protected:
    // impl is the native control the backend's constructor of the derived class made.
    TControl(TWinControl* parent, std::unique_ptr<Impl> impl);

private:
    // Calls show on this control and on every control below it that shows its font:
    // those with no font of their own on the way down. For backends whose native
    // controls do not pass a font on to their children.
    void ForEachShowingFont(const std::function<void(TControl& control)>& show);

    TWinControl* parent_;
    std::optional<TFont> font_;
    std::unique_ptr<Impl> impl_;
};

// A control that can take the focus and hold other controls.
class TWinControl : public TControl {
public:
    // The control's number in its parent's Tab order; -1 for one outside it.
    int TabOrder() const noexcept { return tabOrder_; }
    void SetTabOrder(int order) noexcept { tabOrder_ = order; }
    // A control without a tab stop is passed over by Tab but takes the focus on a click.
    bool TabStop() const;
    void SetTabStop(bool tabStop);
    // False for controls that only hold others (frames, pages).
    virtual bool CanFocus() const { return true; }

    bool Focused() const;
    void SetFocus();

protected:
    using TControl::TControl;

private:
    int tabOrder_ = -1;
};
