#pragma once

#include <cstdint>

#include "characters/CollectionTypes.h"
#include "characters/ui/UiCommon.h"
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"

class CharacterData;

namespace Corvalis::Characters::UI {

// The cards bar of an item: the cards held against the cards the next level
// needs, as a text and a fill. Main thread only.
class CardsBar : public Platform::Component {
public:
    static constexpr float RepetitionsDuration = 0.125F;
    // The localization key of an item at its highest level, and the prefix
    // that, followed by a tier id, is the key of a locked item's unlock tier.
    static constexpr const char* MaxLevelKey = "max_level";
    static constexpr const char* TierLockKeyPrefix = "stats_";

    TextHandle unlockText;
    TextHandle tierLockText;  // optional
    Platform::Handle<Platform::Slider> fill;

    // Cards held / cards needed. With nothing needed (no next level, as past
    // the maximum) the bar is full: 1, never a division by zero.
    [[nodiscard]] static float CalculateFillAmount(const UpgradeInfo& upgradeInfo) noexcept;
    [[nodiscard]] static float CalculateFillAmount(std::int32_t currentAmount,
                                                   std::int32_t requiredAmount) noexcept;
    // unlockText = "{held}/{needed}"; keeps the amount shown.
    void SetUnlockText(std::int32_t currentAmount, std::int32_t requiredAmount);
    // The end of one repetition of the fill animation; nothing here.
    virtual void FinishFillBarRepetition(std::int32_t currentAmount, std::int32_t requiredAmount);

    [[nodiscard]] std::int32_t CurrentAmount() const noexcept { return currentAmount; }

protected:
    void SetFill(float value);

    std::int32_t currentAmount = 0;
};

// The level and cards bar of a collection slot and of the info cards.
class LevelBar final : public CardsBar {
public:
    static constexpr int ScaleUpSequenceIndex = 3;
    static constexpr Platform::Graphics::Color UpgradeAvailableBarColor{0, 1, 0.17F, 1};
    static constexpr Platform::Graphics::Color UpgradeUnavailableBarColor{0, 0.63F, 1, 1};

    ImageHandle fillImage;
    TextHandle levelText;
    NodeHandle levelPadlock;             // optional
    NodeHandle objectToDisableOnLocked;  // optional
    NodeHandle tierPadlock;              // optional
    NodeHandle bar;                      // optional
    NodeHandle arrow;                    // optional

    // Shows the slot's colour, lock marks, level (with setLevel), cards and
    // fill; with showUpgradeArrow also the upgrade arrow.
    void UpdateBar(const ISlotInfo& slotInfo, bool setLevel, bool showUpgradeArrow);
    void UpdateBar(::CharacterData& characterData, bool setLevel, bool showUpgradeArrow);
    // The level in decimal; at level 0 the padlock replaces it.
    void SetLevelText(std::int32_t level);
    void ShowArrow(bool show);

    // Hooks of the level-tag animation: the level to show, and the step
    // that shows it (ScaleUpSequenceIndex).
    void PlayLevelTagAnimation(std::int32_t level) noexcept { nextLevel = level; }
    void OnAnimationStepBegin(int stepIndex);
    void FinishFillBarRepetition(std::int32_t currentAmount, std::int32_t requiredAmount) override;

private:
    std::int32_t nextLevel = 0;
};

}  // namespace Corvalis::Characters::UI
