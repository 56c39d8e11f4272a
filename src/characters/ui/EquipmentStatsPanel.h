#pragma once

#include <string>

#include "characters/CollectionCatalogues.h"
#include "characters/ui/UiCommon.h"
#include "platform/engine/Component.h"
#include "platform/ui/Canvas.h"
#include "simulation/math/ZRFloat.h"

namespace Orvex::Corvalis::Stats {
class IVisualizableStats;
}

namespace Corvalis::Characters {
class IStatsCalculator;
}

namespace Corvalis::Characters::UI {

using ZRFloat = ::Orvex::Tornel::Physics::ZRFloat;

// One stat of the equipment card: its display value and the gain of the
// next level. Main thread only.
class EquipmentStatsBar final : public Platform::Component {
public:
    static constexpr float DimmedAlpha = 0.3F;

    Platform::Handle<Platform::CanvasGroup> canvasGroup;
    TextHandle statValue;
    TextHandle modifierValue;
    NodeHandle incrementArrow;
    ImageHandle statsBackgroundImage;

    // Nothing while the bar's node is inactive in the hierarchy. statValue is
    // empty for exactly 0, else the nearest integer (halves away from zero);
    // modifierValue the nearest integer of the modifier, shown with the arrow
    // exactly when the modifier is above 0.
    void SetValue(ZRFloat baseValue, ZRFloat modifier);
    void SetBackgroundColor(const Color& color);
    void Dim();
    void Brighten();
};

// The five stat bars of the equipment card.
class EquipmentStatsPanel final : public Platform::Component {
public:
    Platform::Handle<EquipmentStatsBar> speedBar;
    Platform::Handle<EquipmentStatsBar> jumpBar;
    Platform::Handle<EquipmentStatsBar> staminaBar;
    Platform::Handle<EquipmentStatsBar> skillBar;
    Platform::Handle<EquipmentStatsBar> powerBar;

    // Every bar's background takes the colour.
    void Setup(const Color& color);
    // Speed, jump, stamina, skill and force (on powerBar) of the first
    // calculator, with the difference to the second when
    // shouldShowModifierBars; either calculator may be null (its values read 0).
    void UpdateVisualStats(IStatsCalculator* itemStats, IStatsCalculator* statsToCompare,
                           bool shouldShowModifierBars);
    // One bar: dimmed when the value is exactly 0, brightened otherwise.
    static void UpdateVisualStat(EquipmentStatsBar* bar,
                                 const ::Orvex::Corvalis::Stats::IVisualizableStats* stat,
                                 const ::Orvex::Corvalis::Stats::IVisualizableStats* statToCompare,
                                 bool shouldShowModifierBars);
};

// A stat's name and its increase: "<name>: <color=#2BE2FF>+<increase>".
class EquipmentDescription final : public Platform::Component {
public:
    ImageHandle icon;
    TextHandle description;

    void UpdateIcon(Platform::SpritePtr picture);
    void UpdateText(const std::string& nameKey, const std::string& statIncrease);
};

}  // namespace Corvalis::Characters::UI
