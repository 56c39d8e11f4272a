/*
 * Turns an item's card counts, level and lock flags into a text, a slider value and nodes that are
 * shown or hidden. UpdateBar redraws from a slot info, while the animation hooks change just the
 * level tag or the arrow between redraws.
 */
#include "characters/ui/CardsBar.h"

#include <string>

#include "characters/CharacterData.h"
#include "characters/CollectionItem.h"

namespace Corvalis::Characters::UI {

float CardsBar::CalculateFillAmount(const UpgradeInfo& upgradeInfo) noexcept {
    return CalculateFillAmount(upgradeInfo.CurrentAmount, upgradeInfo.RequiredAmount);
}

float CardsBar::CalculateFillAmount(std::int32_t currentAmount, std::int32_t requiredAmount) noexcept {
    // Tested before the division, so a requirement of 0 gives a full bar. Otherwise the plain
    // ratio is returned without a clamp: 3 of 12 gives 0.25, and 15 of 10 gives 1.5.
    if (requiredAmount <= 0) return 1.0F;
    return static_cast<float>(currentAmount) / static_cast<float>(requiredAmount);
}

void CardsBar::SetUnlockText(std::int32_t held, std::int32_t required) {
    currentAmount = held;
    SetText(unlockText, std::to_string(held) + "/" + std::to_string(required));
}

void CardsBar::FinishFillBarRepetition(std::int32_t, std::int32_t) {}

void CardsBar::SetFill(float value) {
    if (Platform::Slider* slider = fill.Get()) slider->SetValue(value);
}

void LevelBar::UpdateBar(const ISlotInfo& slotInfo, bool setLevel, bool showUpgradeArrow) {
    const UpgradeInfo& upgrade = slotInfo.GetUpgradeInfo();
    const LockInfo& lock = slotInfo.SlotLockInfo();
    if (Platform::Image* image = fillImage.Get())
        image->SetColor(upgrade.CanUpgrade() ? UpgradeAvailableBarColor : UpgradeUnavailableBarColor);
    SetActive(bar, !lock.IsTierLocked);
    if (setLevel) SetLevelText(slotInfo.Level());
    // This mark follows the first-time unlock, not IsTierLocked, so redrawing after that unlock is
    // marked seen hides it.
    SetActive(tierPadlock, !lock.IsFirstTimeUnlockSeen && !slotInfo.IsSelected());
    if (tierLockText) tierLockText->GetGameObject()->SetActive(lock.IsTierLocked);
    SetActive(objectToDisableOnLocked, !lock.IsTierLocked);

    if (slotInfo.IsMaxLevel()) {
        SetText(unlockText, Localize(MaxLevelKey));
        SetFill(1.0F);
        if (showUpgradeArrow) ShowArrow(false);
    } else {
        SetUnlockText(upgrade.CurrentAmount, upgrade.RequiredAmount);
        SetFill(CalculateFillAmount(upgrade));
        if (showUpgradeArrow) ShowArrow(upgrade.CurrentAmount >= upgrade.RequiredAmount);
    }

    if (tierLockText) {
        CollectionItem* item = FindCollectionItem(slotInfo.GetTabID(), slotInfo.ItemID());
        // An item that is not found leaves the text as it was.
        if (item != nullptr) SetText(tierLockText, Localize(TierLockKeyPrefix + item->UnlockTier()));
    }
}

void LevelBar::UpdateBar(::CharacterData& characterData, bool setLevel, bool showUpgradeArrow) {
    // The slot info is a local built for this call; the other overload reads it by reference and
    // keeps no pointer to it.
    const SlotInfo slotInfo = characterData.GetSlotInfo();
    UpdateBar(slotInfo, setLevel, showUpgradeArrow);
}

void LevelBar::SetLevelText(std::int32_t level) {
    SetActive(levelPadlock, level == 0);
    if (levelText) levelText->GetGameObject()->SetActive(level != 0);
    SetText(levelText, std::to_string(level));
}

void LevelBar::ShowArrow(bool show) { SetActive(arrow, show); }

void LevelBar::OnAnimationStepBegin(int stepIndex) {
    // The level stored by PlayLevelTagAnimation stays hidden until step 3; the other steps leave
    // the tag alone.
    if (stepIndex == ScaleUpSequenceIndex) SetLevelText(nextLevel);
}

void LevelBar::FinishFillBarRepetition(std::int32_t held, std::int32_t required) {
    // A repetition can only turn the arrow on; hiding it is left to UpdateBar.
    if (held >= required) ShowArrow(true);
}

}  // namespace Corvalis::Characters::UI
