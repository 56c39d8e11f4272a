#pragma once

#include <cstdint>

namespace Platform {
class GameObject;
}

namespace Orvex::PromoSystem {

// The side a cyclic table's next display slides in from.
enum class DisplayDirection : std::int32_t { FromTop = 0, FromBottom = 10, FromLeft = 20, FromRight = 30 };

// The common marker of every display manager: a component on the same node
// as its promotion component, which the component finds when it is enabled
// and hands its finished layouts to. Main thread only.
class IGenericPromotionComponentManager {
public:
    virtual ~IGenericPromotionComponentManager() = default;
};

// The manager of a single display or of auto-rotating displays.
class IPromotionComponentManager : public virtual IGenericPromotionComponentManager {
public:
    // Puts `displayHolder` (a layout instance the component owns) on screen;
    // false when the display may not show now (nothing changed then).
    virtual bool ShowDisplay(Platform::GameObject* displayHolder) = 0;
    // Takes the shown display off screen; with `forceExit` at once, without
    // any exit animation.
    virtual void RemoveDisplay(bool forceExit) = 0;
};

// The manager of a cyclic table.
class IPromotionCyclicTableComponentManager : public virtual IGenericPromotionComponentManager {
public:
    // Shows `displayHolder` in the table, sliding in from `direction`; false
    // when the table may not show now.
    virtual bool SwitchDisplay(Platform::GameObject* displayHolder, DisplayDirection direction) = 0;
    virtual void RemoveTable() = 0;
    virtual void OnNextOfferButtonClick() = 0;
    virtual void OnPreviousOfferButtonClick() = 0;
};

// The marker of the three display kinds (single display, auto-rotating
// displays, cyclic table): components that cycle their offers themselves.
class IPromotionComponentAutoCycling {
public:
    virtual ~IPromotionComponentAutoCycling() = default;
};

}  // namespace Orvex::PromoSystem
