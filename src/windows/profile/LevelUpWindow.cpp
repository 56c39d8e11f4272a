/*
 * Shows the level and its reward cards in a timed reveal, then collects and closes. The window's
 * setup passes the info to LevelUpDisplay, which copies one card per reward and starts timers on
 * the shared runner; these set the animator triggers that reveal the cards and the button. A click
 * hands the rewards to the wallet, announces a currency update and sets the exit trigger, and the
 * window closes only when the animator leaves the exit state. The timers hold handles, so they end
 * quietly if their target is gone.
 */
#include "windows/profile/LevelUpWindow.h"

#include <array>
#include <string>

#include "core/audio/AudioManager.h"
#include "core/events/EventDispatcher.h"
#include "core/runtime/RoutineRunner.h"
#include "match/hud/HudSupport.h"
#include "match/view/AudioEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "ui/widgets/CurrencyUpdater.h"
#include "windows/profile/LevelUpManager.h"
#include "windowscore/LocalizationKeys.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

namespace {

using Orvex::Framework::Routines::RoutineRunner;

// The trigger names are hashed once at start-up instead of at each SetTrigger.
const int PlayHash =
    Platform::Animator::StringToHash(Orvex::Corvalis::RewardCard::RewardCardDisplayBase::PlayTrigger);
const int ExitHash = Platform::Animator::StringToHash(LevelUpDisplay::ExitTrigger);
const int ShowButtonHash = Platform::Animator::StringToHash(LevelUpDisplay::ShowButtonTrigger);

}  // namespace

void LevelUpRewardDisplay::Display(const LevelUpWindowRewardCardData& data) {
    RewardCardDisplay::Display(data);
    displayDelay = data.DisplayDelay;
}

void LevelUpRewardDisplay::PlayCardSound() { Match::PlaySound(Match::AudioEvents::LevelUpRewardEvent()); }

// The delay is passed by value on activation, so a later change of displayDelay counts only from
// the next activation.
void LevelUpRewardDisplay::OnEnable() {
    (void)RoutineRunner::StartRoutine(
        PlayAfterDelay(Platform::Handle<LevelUpRewardDisplay>(this), displayDelay));
}

Platform::Enumerator LevelUpRewardDisplay::PlayAfterDelay(Platform::Handle<LevelUpRewardDisplay> card,
                                                          float seconds) {
    co_yield Platform::WaitForSeconds{seconds};
    // Resolved only after the wait, because a pointer taken before it could refer to a card
    // destroyed in the meantime.
    LevelUpRewardDisplay* display = card.Get();
    if (display == nullptr || !display->rewardCardAnimator) co_return;
    if (Platform::Animator* cardAnimator = display->rewardCardAnimator->Animator())
        cardAnimator->SetTrigger(PlayHash);
}

void LevelUpDisplay::Inject(Platform::DiContainer& diContainer) {
    Construct(diContainer.TryResolve<LevelUpManager>());
}

void LevelUpDisplay::Awake() {
    if (Platform::Button* button = collectRewardButton.Get())
        collectClick = button->SubscribeClick([this] { HandleButtonClick(); });
}

// Assigning an empty subscription drops the click handler, which captures this, before the
// component goes.
void LevelUpDisplay::OnDestroy() { collectClick = Platform::Subscription(); }

void LevelUpDisplay::Display(const LevelUpInfo& info) {
    if (Platform::Animator* windowAnimator = animator.Get()) windowAnimator->GetGameObject()->SetActive(true);
    Platform::GameObject* holder = container.Get();
    if (holder != nullptr) {
        // Whatever the container already holds is removed, so a second Display does not add its
        // cards to those of the first.
        for (Platform::GameObject* child : holder->Children()) Platform::Object::Destroy(child);
    }
    const LevelUpRewardDisplay* cardTemplate = levelRewardTemplate.Get();
    // A missing container or template only leaves out the cards; the texts and the button timer
    // still follow, so the rewards can still be collected.
    for (std::size_t i = 0; i < info.Rewards.size() && holder != nullptr && cardTemplate != nullptr; ++i) {
        Platform::GameObject* copy = Platform::Prefab::Instantiate(cardTemplate->GetGameObject(), holder);
        auto* card = copy->GetComponent<LevelUpRewardDisplay>();
        if (card == nullptr) continue;
        LevelUpWindowRewardCardData data(info.Rewards[i]);
        // Counting from i + 1 lets the first card wait one step as well: with the default spacing
        // of 1, three cards play after 1, 2 and 3 seconds.
        data.DisplayDelay = delayBetweenCards * static_cast<float>(i + 1);
        card->Display(data);
        // Active only once its delay is set, so that its reveal waits for it.
        copy->SetActive(true);
    }
    if (auto* layout =
            GetGameObject()->GetComponentInChildren<Platform::HorizontalOrVerticalLayoutGroup>(true))
        Platform::Object::Destroy(layout);
    const std::string level = std::to_string(info.Level);
    if (Platform::TextComponentBase* text = levelText.Get()) text->SetText(level);
    if (Platform::TextComponentBase* text = levelInfoText.Get()) {
        const std::array<Orvex::Localization::FormatArgument, 1> args{
            Orvex::Localization::FormatArgument(level)};
        text->SetText(LocalizationKeys::LEVELUP_REACHED().FormatLocalized(args));
    }
    // With the defaults and three cards this is 3 + 1 * 3 = 6 seconds, three seconds after the
    // last card plays; without cards it is 3.
    const float wait = buttonDelay + delayBetweenCards * static_cast<float>(info.Rewards.size());
    (void)RoutineRunner::StartRoutine(ShowButtonAfter(animator, wait));
}

Platform::Enumerator LevelUpDisplay::ShowButtonAfter(Platform::Handle<Platform::Animator> windowAnimator,
                                                     float seconds) {
    co_yield Platform::WaitForSeconds{seconds};
    if (Platform::Animator* target = windowAnimator.Get()) target->SetTrigger(ShowButtonHash);
}

void LevelUpDisplay::HandleButtonClick() {
    // The hand-over precedes the currency event so that the refresh follows it. It also drops the
    // pending set, so a second click during the exit animation does not hand the same rewards over
    // again.
    if (levelUpManager != nullptr) levelUpManager->LevelUpNetworkManager().UpdateRewardsOnQbx();
    Orvex::Core::EventDispatcher<>::GlobalInstance().Publish(
        Orvex::UI::CurrencyUpdater::CurrencyUpdateEventId, Orvex::Core::ObjectArray{});
    if (Platform::Animator* windowAnimator = animator.Get()) windowAnimator->SetTrigger(ExitHash);
}

void LevelUpDisplay::HandleCustomBackButtonBehaviour() {
    Platform::Button* button = collectRewardButton.Get();
    // Going through the button keeps one path for key and click, and the button's own state stops
    // the back key from collecting before the reveal has shown it.
    if (button != nullptr && button->IsActiveAndEnabled()) button->Click();
}

Platform::Task<void> LevelUpWindow::SetupAsync(const LevelUpInfo& info) {
    if (LevelUpDisplay* display = levelUpDisplay.Get()) display->Display(info);
    // The content is filled synchronously and the timers run on their own, so the opening request
    // does not wait for the reveal.
    return Platform::Task<void>::CompletedTask();
}

bool LevelUpWindow::TryCustomBackButtonBehaviour() {
    if (LevelUpDisplay* display = levelUpDisplay.Get()) display->HandleCustomBackButtonBehaviour();
    // The key is reported as handled even when no button could be pressed, which keeps the default
    // back behaviour from closing the window and skipping the collect.
    return true;
}

void LevelUpSoundPlayer::PlayAmbienceSound() {
    // Stopping comes before playing, so the ambience cannot be cut off by this StopAll, whichever
    // pool it plays from.
    if (auto* audio = Orvex::Audio::AudioManager::Instance())
        audio->StopAll(Orvex::Audio::AudioSourcePoolType::Music);
    Match::PlaySound(Match::AudioEvents::LevelUpAmbienceEvent());
}

void LevelUpSoundPlayer::StopAmbienceSound() {
    if (Orvex::Audio::AudioEvent* event = Match::AudioEvents::LevelUpAmbienceEvent()) event->Stop();
}

void LevelUpSoundPlayer::PlayCollectButtonSound() {
    Match::PlaySound(Match::AudioEvents::LevelUpCollectButtonEvent());
}

// Closing on leaving the state, not on entering it, lets the exit animation play before the window
// goes.
void LevelUpOutroAnimationBehaviour::OnStateExit(Platform::Animator&, const Platform::AnimatorStateInfo&,
                                                 int) {
    if (const Window* entry = Window::LevelUp()) (void)entry->ExitTopAsync();
}

}  // namespace Corvalis::UI
