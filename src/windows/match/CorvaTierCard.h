#pragma once

#include <functional>
#include <memory>

#include "platform/animation/Animator.h"
#include "platform/engine/Object.h"
#include "ui/widgets/TierCard.h"

namespace Platform {
class GameObject;
class Image;
class TextComponentBase;
class Transform;
}  // namespace Platform

namespace Corvalis::UI {

class CorvaTierCardData;
class CorvaTierCardRulesPanel;
class SelectedPanel;

// The game's tier card: the tier's colours, texts and rules, its lock and
// unlock looks, and its emphasis by place in the carousel (full in the
// centre band, none near the edges, a linear ramp between). Main thread.
class CorvaTierCard final : public Orvex::ZQTierSelector::TierCardWithFlipAnimation {
public:
    static constexpr int TriggerLockedHash = Platform::Animator::StringToHash("triggerLocked");
    static constexpr int TriggerUnlockedHash = Platform::Animator::StringToHash("triggerUnlocked");
    static constexpr int TriggerUnlockHash = Platform::Animator::StringToHash("triggerUnlock");
    static constexpr int LogoStopLockedHash = Platform::Animator::StringToHash("TierLogo_Stop_Locked");
    static constexpr int LogoStopUnlockedHash = Platform::Animator::StringToHash("TierLogo_Stop_Unlocked");
    static constexpr int LogoIdleUnlockedHash = Platform::Animator::StringToHash("TierLogo_Idle_Unlocked");

    // Set in the card template.
    Platform::Handle<Platform::GameObject> iconParent;
    Platform::Handle<Platform::Image> background;
    Platform::Handle<Platform::Image> backgroundTop;
    Platform::Handle<Platform::Image> bottomPattern;
    Platform::Handle<Platform::Image> feePanel;
    Platform::Handle<Platform::Image> rewardPanel;
    Platform::Handle<Platform::Image> raysGlow;
    Platform::Handle<Platform::Image> raysColored1;
    Platform::Handle<Platform::Image> raysColored2;
    Platform::Handle<Platform::Image> lockAdditiveOverlay;
    Platform::Handle<Platform::Image> backSide;
    Platform::Handle<Platform::Image> backSideTop;
    Platform::Handle<Platform::Image> whiteOutlineImage;
    Platform::Handle<CorvaTierCardRulesPanel> rulesPanel;
    Platform::Handle<SelectedPanel> selectedPanel;
    Platform::Handle<Platform::TextComponentBase> tierName;
    Platform::Handle<Platform::TextComponentBase> lockInfoText;
    Platform::Handle<Platform::TextComponentBase> entryFeeValueText;
    Platform::Handle<Platform::TextComponentBase> rewardPrizeValueText;
    Platform::Handle<Platform::TextComponentBase> modeDescriptionText;
    // The instantiated logo's animator (absent until a logo is in place).
    Platform::Handle<Platform::Animator> iconAnimator;
    float notSelectedThreshold = 0.25f;
    float fullySelectedThreshold = 0.4f;
    float minCardScale = 0.78f;

    [[nodiscard]] bool IsLocked() const noexcept { return isLocked_; }

    // A CorvaTierCardData only (other data is ignored): the base fill, then
    // colours, texts, rules and reset lock triggers; a pending unlock
    // completion is dropped.
    void FillCard(const std::shared_ptr<const Orvex::ZQTierSelector::ITierCardData>& tierCardData) override;
    void UpdateBasedOnPosition(float itemCenterDistFromStart) override;
    // The base flip, then the button sound.
    void OnFlipButtonClicked() override;

    void SetLocked(bool locked);
    // Unlocks with the unlock trigger and sound; `onComplete` runs once the
    // animation reports its end (OnUnlockAnimationFinished).
    void PlayUnlockAnimation(std::function<void()> onComplete);
    // The card animation's end event.
    void OnUnlockAnimationFinished();
    [[nodiscard]] bool IsWithinSelectedThreshold(float position) const noexcept;
    void UpdateIconAnimation(bool isInCenter);
    void ResetLockTriggers();

protected:
    // The animation event "OnUnlockAnimationFinished", then the base's events.
    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) override;

private:
    void UpdateColors(const CorvaTierCardData& data);
    // Pictures and the logo through asset addressing; a failed load keeps
    // the previous picture (the previous logo goes either way).
    void UpdateImages(const CorvaTierCardData& data);
    void UpdateTexts(const CorvaTierCardData& data);

    bool isLocked_ = false;
    std::function<void()> onUnlockAnimationFinished_;
    Platform::Handle<Platform::GameObject> logo_;
};

}  // namespace Corvalis::UI
