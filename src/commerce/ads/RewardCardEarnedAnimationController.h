#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "match/results/RewardsSeams.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"

namespace Corvalis::Characters {
class RewardCardRarity;
}
namespace Corvalis::Match {
class FlyingRewardBehaviour;
}
namespace Orvex::Corvalis::RewardCard {
class RewardCardDisplayBase;
}
namespace Orvex::Framework::Routines {
class Routine;
}
namespace Platform {
class GameObject;
class GridLayoutGroup;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::Ads {

// The earned-cards animation of the rewards window, on the node that carries
// the window's animator. It opens with the pack-appear sound, reveals the
// cards one by one on their rarity's background with the count of cards
// still to come, lets a duplicate's coin refund fly, lines all cards up and
// waits for a tap to leave.
//
// The animator drives the sequence: the code sets its triggers and reacts to
// its state hooks (RewardCardRevealAnimationBehaviour,
// RewardCardIdleAnimationBehaviour, RewardCardExitOpenAnimationBehaviour)
// and to the animation events "ShowAllCards" and "OnShowCoinsRefund" sent
// to the node. Open ("Open") -> reveal card i -> idle on card i (0.8 s more
// for a duplicate) -> reveal card i + 1 ("RevealCard") ... -> line-up
// ("Lineup", whose clip calls ShowAllCards) -> intros 0.3 s apart ->
// "CanExit" -> a tap sets "Exit" -> leaving the exit state closes the
// window. A single card skips the line-up: "CanExit" comes after its idle
// step.
//
// Main thread; the template's objects are held weakly; the idle and line-up
// routines hold the controller weakly and end when it is gone.
class RewardCardEarnedAnimationController final : public Platform::Component,
                                                  public Match::IRewardCardEarnedAnimationController {
public:
    static constexpr const char* TriggerOpen = "Open";
    static constexpr const char* TriggerExit = "Exit";
    static constexpr const char* TriggerCardReveal = "RevealCard";
    static constexpr const char* TriggerLineup = "Lineup";
    static constexpr const char* TriggerSkip = "SkipReveal";
    static constexpr const char* CanExit = "CanExit";
    static constexpr const char* RefundCoinsAnimatorTrigger = "GachaRefundCoins";
    // Seconds a duplicate stays on the idle state before the next step.
    static constexpr float DuplicateWaitSeconds = 0.8f;
    // Seconds between two intros of the line-up.
    static constexpr float LineupIntroSeconds = 0.3f;
    // The line-up's bottom padding below this many cards.
    static constexpr int LineupPaddedBelowCount = 6;
    static constexpr float LineupBottomPadding = 200;

    // Set in the template.
    Platform::Handle<Platform::GameObject> commonBackground;
    Platform::Handle<Platform::GameObject> rareBackground;
    Platform::Handle<Platform::GameObject> epicBackground;
    Platform::Handle<Platform::GameObject> legendaryBackground;
    Platform::Handle<Platform::TextComponentBase> itemCategoryText;
    Platform::Handle<Platform::GameObject> itemNumberHolder;
    Platform::Handle<Platform::TextComponentBase> numberSwapText;
    Platform::Handle<Platform::TextComponentBase> numberActiveText;
    Platform::Handle<Platform::GridLayoutGroup> cardLineupLayoutGroup;
    Platform::Handle<Match::FlyingRewardBehaviour> flyingCoinsRefund;
    Platform::Handle<Platform::TextComponentBase> refundCoinsAmount;
    Platform::Handle<Platform::Animator> refundCoinsAnimator;

    // The rewards window's call once it has made one display object per
    // card (same order and count): takes the animator, hides the displays,
    // shows the card count on both counters, sets "Open" and plays the
    // pack-appear sound.
    void Initialize(std::vector<Platform::Handle<Platform::GameObject>> cardDisplays,
                    std::vector<Orvex::Gacha::RewardCardData> cardsData) override;
    // "Exit" once "CanExit" is set; else "SkipReveal" once the reveal has
    // started; before that nothing.
    void ScreenTap() override;
    [[nodiscard]] bool AnimatorCanExit() const;

    void OnEnterRevealCard();
    // The idle state's routine (started on the shared runner).
    [[nodiscard]] static Platform::Enumerator OnEnterIdleCard(
        Platform::Handle<RewardCardEarnedAnimationController> controller);
    // Keeps an idle routine just started, so that it is stopped with the controller.
    void KeepIdleRoutine(std::shared_ptr<Orvex::Framework::Routines::Routine> routine);
    // The reveal clip's event: a duplicate's refund label, animation and flying coins.
    void OnShowCoinsRefund();
    // The line-up clip's event.
    void ShowAllCards();
    // Shows the background of `rarity` (compared by identity) and hides the
    // others; any other rarity (or none) hides all four.
    void UpdateBackground(const Characters::RewardCardRarity* rarity);
    // Each card's intro, 0.3 s apart; then "CanExit".
    [[nodiscard]] static Platform::Enumerator AnimateCardLineup(
        Platform::Handle<RewardCardEarnedAnimationController> controller);

    [[nodiscard]] int CurrentCardDisplayedIndex() const noexcept { return currentCardDisplayedIndex; }
    [[nodiscard]] bool HasStartedCardsReveal() const noexcept { return hasStartedCardsReveal; }
    [[nodiscard]] Platform::Animator* GetAnimator() const noexcept { return animator.Get(); }

protected:
    // The animation events "ShowAllCards" and "OnShowCoinsRefund".
    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) override;
    void OnDestroy() override;

private:
    [[nodiscard]] int CardCount() const noexcept { return static_cast<int>(cardsData.size()); }
    [[nodiscard]] Platform::GameObject* ObjectAt(int index) const;
    [[nodiscard]] Orvex::Corvalis::RewardCard::RewardCardDisplayBase* DisplayAt(int index) const;

    Platform::Handle<Platform::Animator> animator;
    std::vector<Platform::Handle<Platform::GameObject>> cardObjects;
    // The card views of the display objects; null where a display is of another kind.
    std::vector<Platform::Handle<Orvex::Corvalis::RewardCard::RewardCardDisplayBase>> cardDisplays;
    std::vector<Orvex::Gacha::RewardCardData> cardsData;
    int currentCardDisplayedIndex = 0;
    bool hasStartedCardsReveal = false;
    std::vector<std::shared_ptr<Orvex::Framework::Routines::Routine>> idleRoutines;  // still running
};

// The animator-state hooks of the rewards window's animator; each finds the
// controller on the animator's node (nothing when there is none).
class RewardCardRevealAnimationBehaviour final : public Platform::StateMachineBehaviour {
public:
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&, int) override;
};
class RewardCardIdleAnimationBehaviour final : public Platform::StateMachineBehaviour {
public:
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&, int) override;
};
// Leaving its state closes the top window of the rewards window entry's layer.
class RewardCardExitOpenAnimationBehaviour final : public Platform::StateMachineBehaviour {
public:
    void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo&, int) override;
};

}  // namespace Corvalis::Ads
