#pragma once

#include "platform/animation/Tween.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class TextComponentBase;
}

namespace Corvalis::Match {
class ProgressBar;
}

namespace Corvalis::UI {

// A stat bar of the menus: the stat's value rounded half to even in
// `totalValue` and the value's share of the maximum as the fill of
// `baseBar`, drawn through DisplayEase. A fill approximately equal to the
// last one drawn is not drawn again. A bar without a stat (value and
// maximum 0) shows 0 with an empty fill. Nothing happens while the bar's
// node is inactive in the hierarchy. Main thread.
class BaseStatsBar : public Platform::Component {
public:
    // Set in the scene; each may be empty.
    Platform::Handle<Match::ProgressBar> baseBar;
    Platform::Handle<Platform::TextComponentBase> totalValue;
    Platform::Ease DisplayEase = Platform::Ease::OutQuad;

    // Sets the bar to 0 at once and marks it initialised; the bar's start
    // does this when nothing did earlier.
    virtual void Initialize();
    // Draws the value at once.
    virtual void SetValue(float baseValue, float maxValue);
    // Lets the bar lerp to the value; `modifier` (the compared value minus
    // this one) is for the comparison of derived bars.
    virtual void UpdateValue(float baseValue, float maxValue, float modifier);
    // The bar at once / lerped to the eased `fill`.
    virtual void SetBarFill(Match::ProgressBar* bar, float fill);
    virtual void UpdateBarFill(Match::ProgressBar* bar, float fill);
    // DisplayEase of the fill (0 to 1).
    [[nodiscard]] float GetDisplayValue(float fill) const noexcept;

    [[nodiscard]] bool Initialized() const noexcept { return initialized; }
    [[nodiscard]] float LastBaseValue() const noexcept { return lastBaseValue; }

protected:
    void Start() override;
    // What every new value does first. False (nothing done) while the node
    // is inactive. Otherwise initialises a bar that is not yet, taking
    // maxValue as the base bar's text multiplier, writes the total, and sets
    // `fill` to the value's share of the maximum and `changed` to whether
    // that share differs from the last one drawn (then stored as drawn).
    bool BeginValue(float baseValue, float maxValue, float& fill, bool& changed);

    float lastBaseValue = 0;
    bool initialized = false;
};

}  // namespace Corvalis::UI
