#pragma once

#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "windows/match/TierSelectorSeams.h"

namespace Platform {
class AnimationSequence;
class Button;
class GameObject;
}  // namespace Platform
namespace Orvex::ZQTierSelector {
class TierScrollAdapter;
class TierCardViewsHolder;
}  // namespace Orvex::ZQTierSelector
namespace Corvalis::Match {
class IPlayerProfileManager;
}

namespace Corvalis::UI {

class CorvaTierCard;
class ShinyButton;

// The tier selector: the carousel of tier cards, the arrows, play and back.
// On its first look it either scrolls to the tiers unlocked since the last
// visit and plays the highest one's unlock, or centres the dearest unlocked
// tier that the wallet's share of coins can pay. Play (or a tap on the
// centred card) starts a normal match with the selected tier when the entry
// fee can be paid, else publishes the not-enough-currency event. Main thread.
class TierSelectorWindow final : public Orvex::UI::UICanvasBasedUIComponent {
public:
    static constexpr const char* MenuStateName = "TIER_SELECTOR";

    // Set in the window template.
    Platform::Handle<Platform::GameObject> popupPromotionComponent;
    Platform::Handle<Orvex::ZQTierSelector::TierScrollAdapter> tierScrollAdapter;
    Platform::Handle<ShinyButton> playButton;
    Platform::Handle<Platform::Button> backButton;
    Platform::Handle<Platform::Button> leftArrowButton;
    Platform::Handle<Platform::Button> rightArrowButton;
    Platform::Handle<Platform::Button> flipToFrontButton;
    Platform::Handle<Platform::AnimationSequence> sequencePlayer;  // the entry animation

    // The player profile manager (borrowed). The other seams are
    // TierSelectorServices::Current().
    void Construct(Match::IPlayerProfileManager* profileManager) noexcept {
        profileManager_ = profileManager;
    }

    [[nodiscard]] Orvex::ZQTierSelector::TierScrollAdapter* TierScrollAdapter() const noexcept {
        return tierScrollAdapter.Get();
    }
    [[nodiscard]] ShinyButton* PlayButton() const noexcept { return playButton.Get(); }
    [[nodiscard]] Platform::Button* BackButton() const noexcept { return backButton.Get(); }
    [[nodiscard]] bool IsUnlocking() const noexcept { return isUnlocking_; }
    [[nodiscard]] bool PlayButtonPressed() const noexcept { return playButtonPressed_; }

    // Starts the selected tier's match once; play and back stay disabled
    // while it starts. Without a card to play (none selected, locked, or
    // without its tier row) or when the fee cannot be paid, play, back and
    // the carousel's dragging are usable again.
    void StartMatch();
    // Play and the carousel's dragging.
    void ActiveTierSelect(bool active);

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;
    // Clicks the back button; always handled.
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnTierScrollAdapterInitialized();
    void OnViewsHolderUpdated(Orvex::ZQTierSelector::TierCardViewsHolder& holder);
    void OnSelectedTierClicked();
    void OnClickOutsideCard();
    void SetInitialTierBasedOnWallet();
    void RefreshArrows(int index);
    void RefreshButtons();
    void Refresh();
    void SetDragEnabled(bool enabled);
    // Undoes StartMatch's press: play, back and dragging usable again.
    void ReleasePlayButton();
    [[nodiscard]] bool ShouldShowUnlockAnimation() const;
    void StartUnlockSequence(int seen, int target);
    void OnUnlockAnimationFinished();
    [[nodiscard]] std::uint32_t PlayerLevel() const;
    [[nodiscard]] std::shared_ptr<const class CorvaTierCardData> SelectedCard() const;
    [[nodiscard]] CorvaTierCard* VisibleCard(int index) const;
    static void PlayButtonSound();

    Match::IPlayerProfileManager* profileManager_ = nullptr;
    bool isUnlocking_ = false;
    bool playButtonPressed_ = false;
    Platform::Subscription initialized_;
    Platform::Subscription holderUpdated_;
    Platform::Subscription selectedClicked_;
    Platform::Subscription selectedUpdated_;
    Platform::Subscription potentialDrag_;
    Platform::Subscription pointerClick_;
    Platform::Subscription playClick_;
    Platform::Subscription leftClick_;
    Platform::Subscription rightClick_;
    Platform::Subscription flipClick_;
};

}  // namespace Corvalis::UI
