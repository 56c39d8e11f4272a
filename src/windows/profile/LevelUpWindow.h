#pragma once

#include <cstdint>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "rewards/rewardcards/RewardCardDisplay.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Platform {
class Button;
class GameObject;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::UI {

class LevelUpManager;

// The level-up window's input: the level shown and its reward cards.
struct LevelUpInfo {
    std::uint32_t Level = 0;
    std::vector<Orvex::Corvalis::RewardCard::RewardCardData> Rewards;
};

// A reward card of the level-up window: the card and the seconds after
// its card becomes active at which it plays. Made from a plain card with
// DisplayDelay 0.
class LevelUpWindowRewardCardData : public Orvex::Corvalis::RewardCard::RewardCardData {
public:
    LevelUpWindowRewardCardData() = default;
    explicit LevelUpWindowRewardCardData(const Orvex::Corvalis::RewardCard::RewardCardData& card)
        : RewardCardData(card) {}

    float DisplayDelay = 0;
};

// One reward card of the window. Each time its node becomes active, a
// routine on the shared runner waits `displayDelay` seconds and sets "Play"
// on the card's animator; it holds the card weakly and ends when it is gone.
class LevelUpRewardDisplay final
    : public Orvex::Corvalis::RewardCard::RewardCardDisplay<LevelUpWindowRewardCardData> {
public:
    float displayDelay = 0;

    using RewardCardDisplay::Display;
    void Display(const LevelUpWindowRewardCardData& data) override;
    // The card's sound: AudioEvents.LevelUpRewardEvent (volume 1, from the start).
    void PlayCardSound();

    static Platform::Enumerator PlayAfterDelay(Platform::Handle<LevelUpRewardDisplay> card, float seconds);

protected:
    void OnEnable() override;
};

// The window's content: the level texts, the reward cards (revealed one
// after another, `delayBetweenCards` apart), the collect button that the
// animator shows after `buttonDelay` plus the cards' delays ("ShowButton"),
// and the collect itself (the rewards to the wallet, "currency_updater",
// "Exit"). The template sets the references, held weakly; the manager is
// injected and outlives the window. Main thread.
class LevelUpDisplay final : public Platform::Component, public Platform::IInjectable {
public:
    static constexpr const char* ExitTrigger = "Exit";
    static constexpr const char* ShowButtonTrigger = "ShowButton";

    Platform::Handle<Platform::Animator> animator;
    float buttonDelay = 3;
    Platform::Handle<Platform::Button> collectRewardButton;
    Platform::Handle<Platform::GameObject> container;
    float delayBetweenCards = 1;
    Platform::Handle<Platform::TextComponentBase> levelInfoText;
    Platform::Handle<Platform::TextComponentBase> levelText;
    // An inactive card that each reward card copies.
    Platform::Handle<LevelUpRewardDisplay> levelRewardTemplate;

    // Construct with the bound LevelUpManager (none: collect hands nothing over).
    void Inject(Platform::DiContainer& container) override;
    void Construct(LevelUpManager* manager) noexcept { levelUpManager = manager; }

    void Display(const LevelUpInfo& info);
    void HandleButtonClick();
    // Presses the collect button when it is active and enabled; nothing otherwise.
    void HandleCustomBackButtonBehaviour();

    static Platform::Enumerator ShowButtonAfter(Platform::Handle<Platform::Animator> animator, float seconds);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    LevelUpManager* levelUpManager = nullptr;
    Platform::Subscription collectClick;
};

// The level-up window (registry entry LevelUp), on its own canvas. The back
// key never closes it directly: it collects once the collect button shows.
class LevelUpWindow final : public Orvex::UI::UICanvasBasedUIComponent {
public:
    Platform::Handle<LevelUpDisplay> levelUpDisplay;

    [[nodiscard]] Platform::Task<void> SetupAsync(const LevelUpInfo& info);
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override;
};

// The window's sounds, called by its animation events.
class LevelUpSoundPlayer final : public Platform::Component {
public:
    // Stops the music pool, then plays AudioEvents.LevelUpAmbienceEvent.
    void PlayAmbienceSound();
    void StopAmbienceSound();
    void PlayCollectButtonSound();
};

// On the exit animation's state: leaving it closes the top window of the
// LevelUp entry's layer (not awaited).
class LevelUpOutroAnimationBehaviour final : public Platform::StateMachineBehaviour {
public:
    void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace Corvalis::UI
