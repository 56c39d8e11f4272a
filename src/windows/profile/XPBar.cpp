/*
 * Turns a level and an XP amount into texts and a slider fill. UpdateLevel looks up the next
 * level's requirement, has UpdateXPBar draw with it, then saves what was displayed. UpdateXPBar
 * can also be called alone and then uses the requirement stored last.
 */
#include "windows/profile/XPBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/ui/UiCommon.h"
#include "core/config/ConfigurationService.h"
#include "platform/animation/Tween.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "services/SaveData.h"
#include "tables/GameTables.h"

namespace Corvalis::UI {

namespace {

// The XP that `level` needs; 0 when the table has no such row or cannot be read.
std::uint32_t RequiredXpOf(std::uint32_t level) {
    auto table = Orvex::Configuration::ConfigurationService::Get<Configuration::LevelProgression>();
    if (table == nullptr) return 0;
    auto row = table->Find(static_cast<std::int32_t>(level));
    // A requirement of 0 or less counts as a missing row, so callers can take 0 to mean the last
    // level.
    if (row == nullptr || row->RequiredXp() <= 0) return 0;
    return static_cast<std::uint32_t>(row->RequiredXp());
}

using Characters::UI::SetText;

}  // namespace

float XPBar::ShownFill(float value) noexcept {
    // 1.3 gives 0.3 and 2.0 gives a full 1, while 0 stays empty.
    const float fraction = value - std::floor(value);
    return fraction == 0.0f && value > 0.0f ? 1.0f : fraction;
}

void XPBar::UpdateLevel(std::uint32_t newLevel, std::uint32_t xp, bool instant) {
    SetText(currentLevelText, std::to_string(newLevel));
    // Must precede UpdateXPBar, which reads this field for both the text and the fill.
    xpToNextLevel = RequiredXpOf(newLevel + 1);
    UpdateXPBar(xp, instant);
    Services::SaveData::PlayerProfileDisplayData().SetLastDisplayedLevel(newLevel);
    Services::SaveData::PlayerProfileDisplayData().SetLastDisplayedXP(xp);
}

void XPBar::UpdateXPBar(std::uint32_t xp, bool instant) {
    const bool lastLevel = xpToNextLevel == 0;
    SetText(currentXPProgression, std::to_string(xp));
    SetText(levelingXPProgression, XpSeparator + std::to_string(lastLevel ? xp : xpToNextLevel));
    Platform::Slider* slider = xpSlider.Get();
    if (slider == nullptr) return;
    // A running fill is ended before any branch below, or its next step would overwrite the value
    // set there.
    Platform::GameObject& host = *GetGameObject();
    (void)Platform::Tween::KillTweensOf(host, slider, false);
    if (lastLevel) {
        slider->SetValue(1);
        return;
    }
    if (xp == 0) {
        slider->SetValue(0);
        return;
    }
    // Capped at 1, because 150 of 100 XP would otherwise animate to 1.5 and show as half full.
    float target = std::min(static_cast<float>(xp) / static_cast<float>(xpToNextLevel), 1.0f);
    if (instant) {
        slider->SetValue(target);
        return;
    }
    const float current = slider->Value();
    if (target < current) {
        if (Platform::TextComponentBase* levelText = currentLevelText.Get()) {
            Platform::GameObject& node = *levelText->GetGameObject();
            const Platform::Vector3 scale = node.LocalScale();
            (void)Platform::Tween::KillTweensOf(node, false);
            node.SetLocalScale(Platform::Vector3{PopScale, PopScale, PopScale});
            Platform::Tween::To(
                node, Platform::Vector3{PopScale, PopScale, PopScale}, scale, PopSeconds,
                [handle = Platform::Handle<Platform::GameObject>(&node)](Platform::Vector3 value) {
                    if (Platform::GameObject* target = handle.Get()) target->SetLocalScale(value);
                })
                ->SetTarget(&node);
        }
        // From 0.8 to a target of 0.2 the tween runs to 1.2: ShownFill draws 0.8 up to 1, then 0
        // up to 0.2.
        target += 1.0f;
    }
    Platform::Tween::To(host, current, target, FillSeconds,
                        [handle = Platform::Handle<Platform::Slider>(slider)](float value) {
                            if (Platform::Slider* fill = handle.Get()) fill->SetValue(ShownFill(value));
                        })
        ->SetEase(Platform::Ease::InOutCubic)
        .SetTarget(slider);
}

}  // namespace Corvalis::UI
