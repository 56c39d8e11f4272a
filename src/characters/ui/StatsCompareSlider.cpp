/*
 * Shows one stat of a player and an opponent as two numbers and two bars that meet at a split
 * point. Display turns the two values into the player's share with GetNormalizedValue, maps it to
 * an anchor with SplitOf and tweens both bars there.
 */
#include "characters/ui/StatsCompareSlider.h"

#include <algorithm>

#include "platform/animation/AnchorTween.h"
#include "simulation/stats/StatsBase.h"

namespace Corvalis::Characters::UI {

using ::Orvex::Tornel::Physics::ZRFloat;

ZRFloat StatsCompareSlider::GetNormalizedValue(ZRFloat a, ZRFloat b) {
    const ZRFloat sum = a + b;
    // Two zero stats would otherwise divide by zero; a share of 0 puts the split at 0.1.
    if (sum == ZRFloat::Zero) return ZRFloat::Zero;
    return a / sum;
}

float StatsCompareSlider::SplitOf(float playerShare) noexcept {
    if (playerShare < 0) return BarOffset;
    // Shares from 0 to 1 land between 0.1 and about 0.9, so 30 against 10 gives 0.75 and a split
    // near 0.7.
    return std::min(playerShare, 1.0F) * BarScale + BarOffset;
}

void StatsCompareSlider::Display(const Stats::IVisualizableStats& playerStats,
                                 const Stats::IVisualizableStats& opponentStats) {
    const Platform::Handle<Platform::Asset> icon = playerStats.Icon();
    for (const ImageHandle& image : statsIcons) {
        if (Platform::Image* target = image.Get())
            target->SetSprite(icon ? PictureOf(icon->Name()) : nullptr);
    }
    const ZRFloat player = playerStats.VisualAttribute().Value();
    const ZRFloat opponent = opponentStats.VisualAttribute().Value();
    SetText(playerStatsValueText, player.ToString());
    SetText(opponentStatsValueText, opponent.ToString());

    const float x = SplitOf(GetNormalizedValue(player, opponent).ToFloat());
    if (Platform::RectTransform* bar = playerBar.Get())
        Platform::AnchorTween::TweenAnchorMax(*bar, {x * PlayerOverlap, bar->anchorMax.y}, TweenSeconds,
                                              Platform::Ease::InCirc);
    if (Platform::RectTransform* bar = opponentBar.Get())
        Platform::AnchorTween::TweenAnchorMin(*bar, {x, bar->anchorMin.y}, TweenSeconds,
                                              Platform::Ease::InCirc);

    // Both tests are strict, so equal stats light neither shine.
    SetActive(playerShine, player > opponent);
    SetActive(opponentShine, opponent > player);
}

}  // namespace Corvalis::Characters::UI
