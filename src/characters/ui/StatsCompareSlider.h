#pragma once

#include <vector>

#include "characters/ui/UiCommon.h"
#include "platform/engine/Component.h"
#include "platform/ui/Canvas.h"
#include "simulation/math/ZRFloat.h"

namespace Orvex::Corvalis::Stats {
class IVisualizableStats;
}

namespace Corvalis::Characters::UI {

// The player-against-opponent bar of one stat kind (matchmaking window).
// The two bars are laid out by anchors in fractions of their parent's width:
// the player's bar grows from the left to x × 1.05 (overlapping the split x
// by 5 % of its share), the opponent's from the right down to x, so the two
// meet at the split. Main thread only.
class StatsCompareSlider final : public Platform::Component {
public:
    static constexpr float BarScale = 0.79999995F;
    static constexpr float BarOffset = 0.1F;
    static constexpr float PlayerOverlap = 1.05F;
    static constexpr float TweenSeconds = 0.6F;

    std::vector<ImageHandle> statsIcons;
    TextHandle playerStatsValueText;
    TextHandle opponentStatsValueText;
    Platform::Handle<Platform::RectTransform> playerBar;
    Platform::Handle<Platform::RectTransform> opponentBar;
    NodeHandle playerShine;
    NodeHandle opponentShine;

    void Display(const ::Orvex::Corvalis::Stats::IVisualizableStats& playerStats,
                 const ::Orvex::Corvalis::Stats::IVisualizableStats& opponentStats);
    // a / (a + b) in fixed point; 0 for a zero sum.
    [[nodiscard]] static ::Orvex::Tornel::Physics::ZRFloat GetNormalizedValue(
        ::Orvex::Tornel::Physics::ZRFloat a, ::Orvex::Tornel::Physics::ZRFloat b);
    // The split x of a player share f: 0.1 for f < 0, else min(f, 1) × 0.79999995 + 0.1.
    [[nodiscard]] static float SplitOf(float playerShare) noexcept;
};

}  // namespace Corvalis::Characters::UI
