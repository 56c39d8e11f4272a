#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "rewards/cardpacks/GachaWindowSeams.h"
#include "rewards/screens/CardPackScreenSeams.h"
#include "rewards/screens/CardPackScreenSupport.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "windowscore/IOnWindowEnterTriggerEvent.h"

namespace Platform {
class Button;
class GameObject;
class HorizontalOrVerticalLayoutGroup;
class TextComponentBase;
}  // namespace Platform
namespace Orvex::Framework::Routines {
class Routine;
}
namespace Orvex::Audio {
class AudioEvent;
}

namespace Corvalis::UI {

class GachaExtraCardController;

// The animation of a pack opening: the pack model waits for a tap, opens,
// reveals its reward cards one by one (background and sound by rarity, a
// counter of the cards left), then lines them all up; duplicates turn into
// coin refunds and currency cards fly to the counters; an extra card can be
// won with a rewarded ad. A tap on the idle line-up opens the next queued
// pack in the same window, or shows the collect button; collecting closes
// the window.
//
// The window's animator drives the sequence: the code sets its triggers and
// reacts to its state hooks (CardRevealAnimationBehaviour,
// CardIdleAnimationBehaviour, ExitOpenAnimationBehaviour,
// GachaPrepareForReopenBehaviour) and to the line-up's animation event
// ShowAllCards. The states the code expects, in the order of one opening:
// pack waiting -> pack opening ("Open" / "OpenGold") -> card reveal
// ("RevealCard") -> card idle -> ... -> line-up ("Lineup") ->
// "Gacha_RewardsLineupIdle" -> "Gacha_CollectButton" ("CollectButtonAppear")
// -> exit ("Exit"), or from the idle line-up the prepare-for-reopen state
// ("PrepareForReopen") back to the pack waiting ("StartReopen") or to exit.
//
// "CanExit" is false from each pack's preparation until its line-up routine
// has finished. Main thread; the template's objects are held weakly; the
// card-idle routine runs on the shared runner and ends once the controller
// is gone.
class GachaOpenAnimationController final : public Platform::Component, public Platform::IInjectable {
public:
    static constexpr const char* TriggerOpen = "Open";
    static constexpr const char* TriggerExit = "Exit";
    static constexpr const char* TriggerOpenGold = "OpenGold";
    static constexpr const char* TriggerIdle = "Idle";
    static constexpr const char* TriggerCardReveal = "RevealCard";
    static constexpr const char* TriggerLineup = "Lineup";
    static constexpr const char* TriggerSkip = "SkipReveal";
    static constexpr const char* TriggerPrepareForReopen = "PrepareForReopen";
    static constexpr const char* TriggerCollectButtonAppear = "CollectButtonAppear";
    static constexpr const char* CanExit = "CanExit";
    static constexpr const char* LineupIdleState = "Gacha_RewardsLineupIdle";
    static constexpr const char* CollectButtonState = "Gacha_CollectButton";
    // Seconds a duplicate stays on the card-idle state before the next card.
    static constexpr float DuplicateWaitSeconds = 0.8f;
    // Seconds between two intros of the line-up, and before the extra card's.
    static constexpr float LineupIntroSeconds = 0.3f;
    static constexpr float ExtraCardIntroSeconds = 0.5f;

    // Set in the template.
    Platform::Handle<Platform::GameObject> commonBackground;
    Platform::Handle<Platform::GameObject> rareBackground;
    Platform::Handle<Platform::GameObject> epicBackground;
    Platform::Handle<Platform::GameObject> legendaryBackground;
    Platform::Handle<Platform::TextComponentBase> itemCategoryText;
    Platform::Handle<Platform::GameObject> itemNumberHolder;
    Platform::Handle<Platform::TextComponentBase> numberSwapText;
    Platform::Handle<Platform::TextComponentBase> numberActiveText;
    Platform::Handle<Platform::HorizontalOrVerticalLayoutGroup> cardLineupLayoutGroup;
    Platform::Handle<Platform::GameObject> flyingCoinsFinalTransform;
    Platform::Handle<Platform::GameObject> flyingGemsFinalTransform;
    Platform::Handle<Platform::Button> collectRewardButton;

    GachaOpenAnimationController();
    ~GachaOpenAnimationController() override;

    // The container's call when the window's template is instantiated:
    // Construct with the bound extra-card condition (none: no extra card).
    void Inject(Platform::DiContainer& container) override;
    void Construct(IExtraCardConditionValidator* extraCardConditionValidator);

    // The first pack of a window: the card sounds, the queue of further
    // packs (opened from the front) and InitController.
    Platform::Task<void> Initialize(const Orvex::Gacha::GachaPackVisual& gachaPackVisual,
                                    const Orvex::Gacha::GachaOpenPackReward& gachaOpenPackReward,
                                    Platform::GameObject* packHolder, Platform::GameObject* cardsHolder,
                                    PendingGachaPacks additionalGachaPacks);
    // Prepares one pack: the holders (kept from the first call) cleared, the
    // model made, triggers reset, the cards made one after another (each
    // awaited), the counter, the extra card, the pack-appear sound. The
    // visual set is a catalogue asset that outlives the task.
    Platform::Task<void> InitController(const Orvex::Gacha::GachaPackVisual& gachaPackVisual,
                                        Orvex::Gacha::GachaOpenPackReward gachaOpenPackReward,
                                        Platform::GameObject* packHolder, Platform::GameObject* cardsHolder);
    // The window's tap: open the pack; on the idle line-up the next pack or
    // the collect button; during the reveal "SkipReveal"; else nothing.
    void ScreenTap();
    void StartOpen();
    // The collect button (and the back button while it shows).
    void HandleButtonClick();
    void OnEnterRevealCard();
    // The card-idle routine: runs on the shared runner, holds the
    // controller weakly and ends when it is gone.
    static Platform::Enumerator OnEnterIdleCard(Platform::Handle<GachaOpenAnimationController> controller);
    // Keeps a card-idle routine just started, so that it is stopped with the controller.
    void KeepIdleRoutine(std::shared_ptr<Orvex::Framework::Routines::Routine> routine);
    void ShowAllCards();
    void AnimateDuplicateCardsOnLineup();
    // Opens the next queued pack (product open request) and prepares it;
    // false when none is queued or the request fails (the rest stay queued).
    Platform::Task<bool> RestartAnimationIfMorePacksAvailable();
    void OnExitAnimation();
    void UpdateBackground(const CardRarity& rarity);
    void ResetAllTriggers();
    void PlayPackAppearingSound();
    [[nodiscard]] bool IsLineUpIdle() const;
    [[nodiscard]] bool IsCollectButtonVisible() const;
    [[nodiscard]] bool HasMorePacksToOpen() const;

    [[nodiscard]] int LastCardIndex() const noexcept { return static_cast<int>(cardDisplays.size()) - 1; }
    [[nodiscard]] RewardCardSpriteDisplay* LastCard() const;
    [[nodiscard]] const std::vector<Platform::Handle<RewardCardSpriteDisplay>>& CardDisplays()
        const noexcept {
        return cardDisplays;
    }
    [[nodiscard]] int CurrentCardDisplayedIndex() const noexcept { return currentCardDisplayedIndex; }
    [[nodiscard]] Platform::Animator* PackAnimator() const noexcept { return packAnimator.Get(); }
    [[nodiscard]] GachaExtraCardController* ExtraCardController() const noexcept {
        return extraCardController.get();
    }

    // The cards of an opening, each display made and awaited in order.
    static Platform::Task<std::vector<Platform::Handle<Platform::GameObject>>> SetupCards(
        const Orvex::Gacha::GachaOpenPackReward& gachaOpenPackReward, Platform::GameObject* cardsHolder);

protected:
    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) override;
    void OnDestroy() override;

private:
    static Platform::Enumerator AnimateCardLineup(Platform::Handle<GachaOpenAnimationController> controller);
    [[nodiscard]] RewardCardSpriteDisplay* DisplayAt(int index) const;
    [[nodiscard]] bool IsInState(const char* state) const;

    std::map<CardRarity, Orvex::Audio::AudioEvent*> cardSounds;
    Platform::Handle<Platform::Animator> animator;
    Platform::Handle<Platform::Animator> packAnimator;
    std::vector<Platform::Handle<RewardCardSpriteDisplay>> cardDisplays;
    int currentCardDisplayedIndex = 0;
    bool isPackOpened = false;
    bool hasStartedCardsReveal = false;
    bool triggerGoldAnimation = false;
    std::vector<std::shared_ptr<Orvex::Framework::Routines::Routine>> idleRoutines;  // still running
    PendingGachaPacks pendingGachaPacks;
    Platform::Handle<Platform::GameObject> packHolder;
    Platform::Handle<Platform::GameObject> cardsHolder;
    std::unique_ptr<GachaExtraCardController> extraCardController;
    Platform::Subscription collectSubscription;
};

// The full-screen window of a pack opening (see GachaOpenAnimationController).
// Opened only by the game card-pack service, which sets it up with the
// pack's visual set, the rewards of the last opening, an optional finish
// action and an optional queue of further pack ids. Leaving it publishes
// Gacha.PackOpenFinished, then runs the finish action, once per showing.
// The back button never closes it: while the collect button shows it
// collects, otherwise it does nothing.
class GachaOpenPackWindow final : public Orvex::UI::UIFoundationComponent,
                                  public Orvex::Gacha::IGachaOpenPackWindow,
                                  public IOnWindowEnterTriggerEvent {
public:
    Platform::Handle<Platform::GameObject> packHolder;
    Platform::Handle<Platform::GameObject> cardsHolder;
    Platform::Handle<GachaOpenAnimationController> animationController;
    Platform::Handle<Platform::Button> button;

    // Prepares the first pack, keeps the finish action and listens to the
    // full-screen button (one listener whatever the number of set-ups). A
    // null visual set fails with ArgumentNullException.
    [[nodiscard]] Platform::Task<void> SetupAsync(const Orvex::Gacha::GachaPackVisual* gachaPackVisual,
                                                  Orvex::Gacha::GachaOpenPackReward gachaOpenPackReward,
                                                  std::function<void()> onAnimationFinish,
                                                  std::vector<std::string> additionalGachaPacks) override;
    void OnScreenTap();

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override;
    [[nodiscard]] Platform::Button* Button() const noexcept { return button.Get(); }

private:
    std::function<void()> onAnimationExiting;
    Platform::Subscription tapSubscription;
};

// The animator-state hooks of the opening window's animator; each finds
// the animation controller on the animator's node.
class CardRevealAnimationBehaviour final : public Platform::StateMachineBehaviour {
public:
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&, int) override;
};
class CardIdleAnimationBehaviour final : public Platform::StateMachineBehaviour {
public:
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&, int) override;
};
class ExitOpenAnimationBehaviour final : public Platform::StateMachineBehaviour {
public:
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&, int) override;
    void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo&, int) override;
};
class GachaPrepareForReopenBehaviour final : public Platform::StateMachineBehaviour {
public:
    static constexpr const char* TriggerStartReopen = "StartReopen";
    static constexpr const char* TriggerExit = "Exit";

    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&, int) override;
};

}  // namespace Corvalis::UI
