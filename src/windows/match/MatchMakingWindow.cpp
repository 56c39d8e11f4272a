/*
 * Runs the matchmaking screen from the search to the start of the match as a chain of coroutines.
 * Start waits for the match driver, Initialize fills in what is already known, and
 * MatchMakingRoutine then offers the cancel, waits for the opponent, counts down and requests the
 * next state. The events subscribed in OnEnable only set a flag, hide the cancel button or start
 * CancelRoutine, which stops the main routine. Each routine holds a handle to the window and tests
 * it after a wait before using the window again.
 */
#include "windows/match/MatchMakingWindow.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/CorvaAvatar.h"
#include "characters/ui/StatsCompareSlider.h"
#include "characters/view/CharacterView.h"
#include "core/audio/AudioManager.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextFormat.h"
#include "core/states/ZQStatesManager.h"
#include "match/driver/MatchInfo.h"
#include "match/driver/MatchSeams.h"
#include "match/hud/HudSupport.h"
#include "match/hud/SetPresenter.h"
#include "match/results/FlyingRewardsAnimator.h"
#include "match/view/AudioEvents.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/text/TextComponents.h"
#include "services/UserProfileData.h"
#include "tables/GameTables.h"
#include "ui/widgets/BindActionToButton.h"
#include "windows/match/CurrencyAnimator.h"
#include "windows/profile/ProfileDisplay.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/LocalizationKeys.h"

namespace Corvalis::UI {

namespace {

namespace MatchEvents = Orvex::Corvalis::Events::Match;
namespace NetworkEvents = Orvex::Corvalis::Events::Network;

const int PlayerMatchHash = Platform::Animator::StringToHash(MatchMakingWindow::PlayerMatchTrigger);
const int OutroHash = Platform::Animator::StringToHash(MatchMakingWindow::OutroTrigger);

void SetActive(Platform::GameObject* node, bool active) {
    if (node != nullptr) node->SetActive(active);
}

// Takes the component's own object, so hiding a text or button this way deactivates its whole node
// and not just the component.
template <class T>
void SetActive(const Platform::Handle<T>& component, bool active) {
    if (T* value = component.Get()) value->GetGameObject()->SetActive(active);
}

void SetText(const Platform::Handle<Platform::TextComponentBase>& field, const std::string& text) {
    if (Platform::TextComponentBase* value = field.Get()) value->SetText(text);
}

void Trigger(Orvex::Audio::AudioEvent* event) { Match::PlaySound(event); }

void Stop(Orvex::Audio::AudioEvent* event) {
    if (event != nullptr) event->Stop();
}

// The shortest decimal text that reads back as `value` (invariant culture).
std::string DecimalText(float value) {
    // to_chars writes no terminating zero, so the length comes from the returned end pointer. 12.5
    // gives "12.5" and 100 gives "100", without padding zeros; the shortest form of a float fits
    // well within 64 characters.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

// Every lookup after the base's may come back empty. Without a bound match, MatchSource falls back
// to the driver-backed one; without a next state, nextState stays empty and the main routine ends
// with no transition.
void MatchMakingWindow::Inject(Platform::DiContainer& container) {
    UIFoundationComponent::Inject(container);
    Construct(zqStatesManager(), container.TryResolve<Match::IPlayerProfileManager>());
    match = container.TryResolve<IMatchMakingMatch>();
    if (const auto* next = container.TryResolve<MatchMakingNextState>()) nextState = next->Type;
}

// The states manager is kept in a handle but the profile manager as a plain pointer, so the latter
// must outlive the window.
void MatchMakingWindow::Construct(Orvex::StatesManager::ZQStatesManager* states,
                                  Match::IPlayerProfileManager* profiles) {
    statesManager = Platform::Handle<Orvex::StatesManager::ZQStatesManager>(states);
    playerProfileManager = profiles;
}

// Chosen anew on each call and returned as a reference, so callers need no null check. driverMatch
// is mutable because this const method hands it out as non-const.
IMatchMakingMatch& MatchMakingWindow::MatchSource() const { return match != nullptr ? *match : driverMatch; }

bool MatchMakingWindow::IsRematch() const {
    const Match::MatchInfo* info = MatchSource().CurrentMatch();
    return info != nullptr && info->IsRematch;
}

// The opponent's display and the cancel button start hidden; OnOpponentFound and
// MatchMakingRoutine show them when their moment comes.
void MatchMakingWindow::Awake() {
    UIFoundationComponent::Awake();
    // A copied template's cancel button still names the template's window.
    if (auto* cancel = dynamic_cast<Match::CancelMatchMakingOnClick*>(backButton.Get()))
        cancel->matchMakingWindow = this;
    SetActive(opponentProfileDisplay, false);
    SetActive(backButton, false);
}

void MatchMakingWindow::OnEnable() {
    UIFoundationComponent::OnEnable();
    // The handler only records the report. The visible reaction is left to MatchMakingRoutine, so
    // it keeps its place in the sequence even if the event arrives early.
    opponentFound = Orvex::Core::GlobalEventDispatcher::Subscribe<MatchEvents::OpponentFound>(
        [this](const MatchEvents::OpponentFound&) { areClientsReady = true; });
    cancelExpired =
        Orvex::Core::GlobalEventDispatcher::Subscribe<MatchEvents::OnCancelAllowedTimeExpiredEvent>(
            [this](const MatchEvents::OnCancelAllowedTimeExpiredEvent&) { SetActive(backButton, false); });
    // A closing connection takes the same cancel path as the button but does not ask the driver to
    // end the match.
    connectionClosing =
        Orvex::Core::GlobalEventDispatcher::Subscribe<NetworkEvents::OnConnectionClosingEvent>(
            [this](const NetworkEvents::OnConnectionClosingEvent&) { StartCancelRoutine(); });
}

// The handlers capture this, so the subscriptions must end here. The search sound is stopped too,
// because the window can be disabled before an opponent is found, which is the other place that
// stops it.
void MatchMakingWindow::OnDisable() {
    Stop(Match::AudioEvents::matchmakingsearchingEvent());
    opponentFound.Reset();
    cancelExpired.Reset();
    connectionClosing.Reset();
    UIFoundationComponent::OnDisable();
}

void MatchMakingWindow::Start() {
    UIFoundationComponent::Start();
    (void)StartCoroutine(StartRoutine(Platform::Handle<MatchMakingWindow>(this)));
}

// The wait also ends when the window is gone; otherwise the condition would read through an empty
// handle. The main routine's coroutine is stored so that CancelRoutine can stop it.
Platform::Enumerator MatchMakingWindow::StartRoutine(Platform::Handle<MatchMakingWindow> window) {
    co_yield Platform::WaitUntil(
        [window] { return window == nullptr || window->MatchSource().HasMatchDriver(); });
    if (window == nullptr) co_return;
    window->Initialize();
    window->matchMakingRoutine = window->StartCoroutine(MatchMakingRoutine(window));
}

void MatchMakingWindow::Initialize() {
    const Match::MatchInfo* info = MatchSource().CurrentMatch();
    const auto* card = info != nullptr ? info->CorvaTierCardData.get() : nullptr;
    // A match without a tier card has no title.
    const std::string tierId = card != nullptr && card->TierInfoEntity != nullptr
                                   ? card->TierInfoEntity->Id().value_or(std::string())
                                   : std::string();
    // The tier's id doubles as the localization key of the title. An empty id skips the lookup and
    // clears the text.
    SetText(tournamentTitle, tierId.empty()
                                 ? std::string()
                                 : Orvex::Localization::LocalizationService::GetLocalizedText(tierId));
    if (ProfileDisplay* display = localPlayerProfileDisplay.Get();
        display != nullptr && playerProfileManager != nullptr)
        display->SetProfile(playerProfileManager->PlayerProfile());
    if (Characters::CharacterView* view = localPlayerCharacterView.Get())
        view->RefreshCharacter(nullptr, nullptr);
    if (Match::MatchmakingSkillInfo* skill = localPlayerSkillInfo.Get()) {
        if (auto avatar = Characters::CharacterManager::Instance().GetSelectedCharacterAvatar())
            skill->Refresh(*avatar);
    }
    // In a rematch the opponent can be known before the search ends, so the profile is filled in
    // now. Its display stays hidden until OnOpponentFound, which sets the profile again.
    if (IsRematch()) {
        const Services::ProfileData* opponent = MatchSource().OpponentProfile();
        if (ProfileDisplay* display = opponentProfileDisplay.Get(); display != nullptr && opponent != nullptr)
            display->SetProfile(*opponent);
    }
}

Platform::Enumerator MatchMakingWindow::MatchMakingRoutine(Platform::Handle<MatchMakingWindow> window) {
    // The search.
    if (auto* audio = Orvex::Audio::AudioManager::Instance())
        audio->StopAll(Orvex::Audio::AudioSourcePoolType::Music);
    Trigger(Match::AudioEvents::matchmakinginEvent());
    // Without a profile manager the player counts as not having played, so no cancel button is
    // offered.
    const bool hasPlayed = window->playerProfileManager != nullptr &&
                           window->playerProfileManager->PlayerProfile().TotalMatches() != 0;
    // The delay is 0.5 s plus a random part of up to 1 s: a draw of 0.3 shows the button after 0.8
    // s. A rematch or a first match skips both the delay and the button.
    if (!window->IsRematch() && hasPlayed) {
        co_yield Platform::WaitForSeconds{CancelOfferMinDelay + Platform::Random::Range(0.0f, 1.0f)};
        if (window == nullptr) co_return;
        SetActive(window->backButton, true);
    }
    // The window under the matchmaking (the tier selector) closes; coming
    // from the tutorial match there is none, and nothing is asked.
    if (auto* manager = GameUIManager::Instance();
        manager != nullptr && !(manager->GetInstancesOnLayer(GameUILayers::Window).empty() &&
                                manager->InternalState() == Orvex::UI::UIManagerBase::State::Idle &&
                                manager->QueuedCommandCount() == 0)) {
        (void)manager->ExitTopAsync({GameUILayers::Window});
    }
    // The flag stays set once raised, so an opponent reported during the delay above is not
    // missed; the wait then has nothing left to wait for.
    co_yield Platform::WaitUntil([window] { return window == nullptr || window->areClientsReady; });
    if (window == nullptr) co_return;
    window->OnOpponentFound();

    // The countdown: each number for one second.
    for (std::int32_t seconds = CountdownTime; seconds > 0; --seconds) {
        const std::array<Orvex::Localization::FormatArgument, 1> args{
            Orvex::Localization::FormatArgument(seconds)};
        SetText(window->matchStartCountdownText, LocalizationKeys::MATCH_STARTS_IN().FormatLocalized(args));
        // The pause follows each text, so "1" also stays for its full second and the outro begins
        // about 3 s after the opponent is shown.
        co_yield Platform::WaitForSeconds{1.0f};
        if (window == nullptr) co_return;
    }

    // The outro, then the match.
    if (Platform::Animator* windowAnimator = window->animator.Get()) windowAnimator->SetTrigger(OutroHash);
    // The zoom is started together with the outro and runs during the wait below, before the state
    // changes.
    window->MatchSource().ZoomCameraIn();
    co_yield Platform::WaitForSeconds{transitionToMatchDuration};
    if (window == nullptr) co_return;
    // Both the manager and a bound next state are needed; if either is absent the routine simply
    // ends here.
    if (auto* states = window->statesManager.Get(); states != nullptr && window->nextState)
        states->TransitionTo(*window->nextState);
}

// Called once by MatchMakingRoutine when the search ends. Sound, profile, coins and prize come
// first because the comparison at the end needs both avatars and returns early without them.
void MatchMakingWindow::OnOpponentFound() {
    Stop(Match::AudioEvents::matchmakingsearchingEvent());
    if (Platform::Animator* windowAnimator = animator.Get()) windowAnimator->SetTrigger(PlayerMatchHash);

    SetActive(opponentPlayerAvatar.Get(), true);
    SetActive(opponentProfileDisplay, true);
    const Services::ProfileData* opponent = MatchSource().OpponentProfile();
    if (ProfileDisplay* display = opponentProfileDisplay.Get(); display != nullptr && opponent != nullptr)
        display->SetProfile(*opponent);
    if (Characters::CharacterView* view = opponentCharacterView.Get()) view->SetModelActive(true);

    const auto avatarOf =
        [](const Platform::Handle<Characters::CharacterView>& view) -> Characters::ICorvaAvatar* {
        Characters::AvatarProvider* provider = view.Get() != nullptr ? view->GetAvatarProvider() : nullptr;
        return provider != nullptr ? provider->CorvaAvatar() : nullptr;
    };
    Characters::ICorvaAvatar* local = avatarOf(localPlayerCharacterView);
    // The visual stats used below are read from BotCorvaAvatar, so an opponent avatar of another
    // type leaves out the skill info, the sliders and the power texts.
    auto* bot = dynamic_cast<Characters::BotCorvaAvatar*>(avatarOf(opponentCharacterView));
    if (Match::MatchmakingSkillInfo* skill = opponentSkillInfo.Get(); skill != nullptr && bot != nullptr)
        skill->Refresh(*bot);

    Match::FlyingRewardsAnimator::UpdateCurrencyHud();
    Trigger(Match::AudioEvents::matchmakingfoundEvent());
    // The coin animation may call back later, so the callback holds a handle and does nothing if
    // the window has gone.
    Platform::Handle<MatchMakingWindow> self(this);
    const auto countUp = [self] {
        if (MatchMakingWindow* window = self.Get()) window->StartPrizeCountUp();
    };
    if (CurrencyAnimator* coins = currencyAnimator.Get()) {
        coins->TriggerCurrencyAnimation(countUp);
    } else {
        // Without a coin animator nobody would call back, so the prize count starts directly.
        countUp();
    }

    SetActive(statsComparePanel.Get(), true);
    if (local == nullptr || bot == nullptr) return;
    // Both arrays must keep the slider order given in the header, since the loop below pairs
    // slider, local stat and bot stat by index alone.
    const std::array<const Orvex::Corvalis::Stats::IVisualizableStats*, 5> localStats{
        &local->SpeedStats(), &local->JumpStats(), &local->StaminaStats(), &local->SkillStats(),
        &local->ForceStats()};
    const std::array<const Orvex::Corvalis::Stats::IVisualizableStats*, 5> botStats{
        &bot->SpeedVisualStats(), &bot->JumpVisualStats(), &bot->StaminaVisualStats(),
        &bot->SkillVisualStats(), &bot->ForceVisualStats()};
    // The shorter list sets the limit: three sliders show speed, jump and stamina, and a sixth
    // slider would be left untouched.
    for (std::size_t i = 0; i < statsCompareSliders.size() && i < localStats.size(); ++i) {
        if (auto* slider = statsCompareSliders[i].Get()) slider->Display(*localStats[i], *botStats[i]);
    }
    ShowPowerComparison(local->TotalPower(), bot->TotalVisualPower());
}

void MatchMakingWindow::ShowPowerComparison(float localPower, float opponentPowerValue) {
    SetText(playerPower, DecimalText(localPower));
    SetText(opponentPower, DecimalText(opponentPowerValue));
    // Only a difference of zero is below the smallest positive float, so this is an exact
    // comparison: 10 against 10 hides both icons, while 10 against 10.5 shows them.
    const bool equal = std::fabs(localPower - opponentPowerValue) < std::numeric_limits<float>::denorm_min();
    SetActive(playerPowerIcon, !equal);
    SetActive(opponentPowerIcon, !equal);
    if (equal) return;
    const bool stronger = localPower > opponentPowerValue;
    if (Platform::Image* icon = playerPowerIcon.Get())
        icon->SetSprite(stronger ? morePowerIcon : lessPowerIcon);
    if (Platform::Image* icon = opponentPowerIcon.Get())
        icon->SetSprite(stronger ? lessPowerIcon : morePowerIcon);
}

// The step scales with the target, so every prize takes about one second whatever its size. With a
// target of 300, a step of 0.5 s gives 150 and the text "150"; a second one reaches 300 and
// returns true. A target of zero or less is written out and finished on the first call.
bool MatchMakingWindow::PrizeCountUp::Step(float deltaSeconds, std::string& text) {
    const auto target = static_cast<float>(Target);
    // The clamp keeps a long frame from overshooting: 200 plus 300 × 0.5 would be 350 but stops at
    // 300.
    if (Target > 0) Value = std::min(Value + target * deltaSeconds, target);
    if (Target <= 0 || Value >= target) {
        text = std::to_string(Target);
        return true;
    }
    // The cast drops the fraction, so 149.7 shows as "149" and the full prize is not shown before
    // the count ends.
    text = std::to_string(static_cast<std::int32_t>(Value));
    return false;
}

// A match without a tier card hides the prize field altogether, whereas a card without tier info
// counts to zero and shows "0".
void MatchMakingWindow::StartPrizeCountUp() {
    const Match::MatchInfo* info = MatchSource().CurrentMatch();
    const auto* card = info != nullptr ? info->CorvaTierCardData.get() : nullptr;
    if (card == nullptr) {
        SetActive(prizeText, false);
        return;
    }
    PrizeCountUp count;
    const float prize = card->TierInfoEntity != nullptr ? card->TierInfoEntity->PrizeDisplayAmount() : 0.0f;
    // A fractional prize is cut toward zero, so 99.9 counts up to 99.
    count.Target = static_cast<std::int32_t>(std::trunc(prize));
    (void)StartCoroutine(PrizeCountUpRoutine(Platform::Handle<MatchMakingWindow>(this), count));
}

// The count is passed by value and lives in the coroutine, so the window keeps no state for it.
// The first text is written before the first wait.
Platform::Enumerator MatchMakingWindow::PrizeCountUpRoutine(Platform::Handle<MatchMakingWindow> window,
                                                            PrizeCountUp count) {
    std::string text;
    while (true) {
        const bool done = count.Step(Platform::Time::DeltaTime(), text);
        SetText(window->prizeText, text);
        if (done) co_return;
        co_yield Platform::WaitForNextFrame{};
        if (window == nullptr) co_return;
    }
}

// The match end is requested even if a cancel is already under way, for instance after a closing
// connection, because only StartCancelRoutine checks the cancelling flag.
void MatchMakingWindow::ForceCancelMatchmaking() {
    StartCancelRoutine();
    if (MatchSource().HasMatchDriver()) MatchSource().EndMatch(true, false);
}

// The flag is never cleared, so a button press followed by a closing connection, or the reverse,
// still starts a single routine.
void MatchMakingWindow::StartCancelRoutine() {
    if (cancelling) return;
    cancelling = true;
    (void)StartCoroutine(CancelRoutine(Platform::Handle<MatchMakingWindow>(this)));
}

Platform::Enumerator MatchMakingWindow::CancelRoutine(Platform::Handle<MatchMakingWindow> window) {
    // Stopping the main routine first keeps its countdown from going on to the match state while
    // the scene is being unloaded.
    if (window->matchMakingRoutine.IsValid()) window->StopCoroutine(window->matchMakingRoutine);
    window->matchMakingRoutine = Platform::Coroutine();
    co_yield Platform::WaitWhile(
        [window] { return window != nullptr && window->MatchSource().IsMatchSceneLoaded(); });
    if (window == nullptr) co_return;
    // The splash is awaited before the exit is requested, so that it can cover the change. The
    // exit itself is not awaited, and the window is not touched again after this point.
    co_yield LoadingWindow::ShowSplashAsync();
    if (auto* manager = GameUIManager::Instance()) (void)manager->ExitTopAsync({GameUILayers::WindowOverlay});
}

// The key goes through the button's own click, so it does nothing before the cancel is offered or
// after its time has expired.
bool MatchMakingWindow::TryCustomBackButtonBehaviour() {
    if (Orvex::UI::OnClickButton* button = backButton.Get();
        button != nullptr && button->IsActiveAndEnabled())
        button->Click();
    return true;
}

// Maps the animation events to methods by exact name, so renaming an event in the template must be
// matched here. Other names go on to the base class, whose answer is returned.
bool MatchMakingWindow::ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) {
    if (method == "OnVSImpactFinishAnimation") {
        OnVSImpactFinishAnimation();
    } else if (method == "OnStartVSExitAnimation") {
        OnStartVSExitAnimation();
    } else if (method == "OnMatchmakingExitFinishAnimation") {
        OnMatchmakingExitFinishAnimation();
    } else {
        return UIFoundationComponent::ReceiveMessage(method, argument);
    }
    return true;
}

// The search sound starts here and not with the search itself; OnOpponentFound or OnDisable ends
// it.
void MatchMakingWindow::OnVSImpactFinishAnimation() {
    Trigger(Match::AudioEvents::matchmakingmusicEvent());
    Trigger(Match::AudioEvents::matchmakingsearchingEvent());
}

void MatchMakingWindow::OnStartVSExitAnimation() { Trigger(Match::AudioEvents::matchmakingoutroEvent()); }

// Ends the music that OnVSImpactFinishAnimation started.
void MatchMakingWindow::OnMatchmakingExitFinishAnimation() {
    Stop(Match::AudioEvents::matchmakingmusicEvent());
}

}  // namespace Corvalis::UI
