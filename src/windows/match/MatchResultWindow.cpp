/*
 * Runs the screen shown after a match: Setup copies the outcome and reward into members, and
 * OnUIEnter then draws them, so Setup has to come first. Entry either sets up the buttons and the
 * timed return at once or leaves both to a delayed routine while a level-up is pending. Two flags
 * carry state across entries: isFirstTimeEntering limits the music and the card pack panel to the
 * first one, and wasRematchAvailable keeps a lost rematch from coming back. The routines are
 * static and take a handle to the window, which they test again after waiting because it may have
 * been destroyed.
 */
#include "windows/match/MatchResultWindow.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "characters/view/CharacterView.h"
#include "core/audio/AudioManager.h"
#include "core/localization/LocalizationService.h"
#include "core/runtime/RoutineRunner.h"
#include "match/driver/MatchSeams.h"
#include "match/hud/HudSupport.h"
#include "match/hud/SpeechBubble.h"
#include "match/results/MatchResultsGachaPanel.h"
#include "match/results/ResultWindowAvatarController.h"
#include "match/view/AudioEvents.h"
#include "match/view/BlurController.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/graphics/Effects.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "services/UserProfileData.h"
#include "services/WalletHistoryManager.h"
#include "simulation/state/GameSettings.h"
#include "simulation/tuning/ParameterSets.h"
#include "tables/GameTables.h"
#include "windows/profile/LevelUpManager.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/LocalizationKeys.h"

namespace Corvalis::UI {

namespace {

using Orvex::Corvalis::Debug::GeneralParameters;
using Orvex::Framework::Routines::RoutineRunner;

// The sign is added without looking at the value: 120 gives "+120", but -5 would give "+-5". The
// callers here pass unsigned amounts, zero or an absolute value.
std::string Plus(std::int64_t value) { return "+" + std::to_string(value); }

void SetResultText(const Platform::Handle<Platform::TextComponentBase>& field, std::string text) {
    if (Platform::TextComponentBase* target = field.Get()) target->SetText(std::move(text));
}

void SetInteractable(const Platform::Handle<Platform::Button>& button, bool interactable) {
    if (Platform::Button* target = button.Get()) target->SetInteractable(interactable);
}

void Play(Platform::Graphics::ParticleSystem* particles) {
    if (particles != nullptr) particles->Play();
}

void SetAvatarActive(const Platform::Handle<Match::ResultWindowAvatarController>& avatar, bool active) {
    if (Match::ResultWindowAvatarController* target = avatar.Get())
        target->GetGameObject()->SetActive(active);
}

void ShowProfile(Match::ResultWindowAvatarController* avatar, const Services::ProfileData* profile) {
    Match::IProfileDisplay* display = avatar != nullptr ? avatar->Profile() : nullptr;
    if (display == nullptr || profile == nullptr) return;
    // Only a bot profile carries a picture id; for other profiles the display gets an empty one.
    const auto* bot = dynamic_cast<const Services::BotProfileData*>(profile);
    display->ShowProfile(profile->Level, profile->ShortUsername(), profile->CountryCode,
                         bot != nullptr ? bot->PictureId : std::string());
}

void StopMusic() {
    if (auto* audio = Orvex::Audio::AudioManager::Instance())
        audio->StopAll(Orvex::Audio::AudioSourcePoolType::Music);
}

void StopEvent(Orvex::Audio::AudioEvent* event) {
    if (event != nullptr) event->Stop();
}

// The last recorded change of the coins; null without one.
Services::WalletHistoryManager::ChangePtr LastCoinChange() {
    const auto& history = Services::WalletHistoryManager::ProductIdToAmountChangeHistory();
    const auto found = history.find("coin");
    // An entry can exist with an empty list, and back() on an empty list is undefined, so both
    // cases end here.
    if (found == history.end() || found->second.empty()) return nullptr;
    return found->second.back();
}

}  // namespace

// The adapter is stored in ownLevelUp because levelUp is only a raw pointer to it and must stay
// valid for the window's life. With neither type bound, levelUp stays null and entry behaves as if
// no level-up were pending.
void MatchResultWindow::Inject(Platform::DiContainer& container) {
    IResultLevelUp* resolved = container.TryResolve<IResultLevelUp>();
    if (resolved == nullptr) {
        if (auto* manager = container.TryResolve<LevelUpManager>()) {
            ownLevelUp = std::make_unique<LevelUpManagerResultLevelUp>(*manager);
            resolved = ownLevelUp.get();
        }
    }
    Construct(resolved, container.TryResolve<Match::IPlayerProfileManager>());
}

// Both pointers are borrowed and may be null. Without a profile manager the local profile is not
// drawn and the local level counts as 0.
void MatchResultWindow::Construct(IResultLevelUp* levelUpManager,
                                  Match::IPlayerProfileManager* playerProfileManager) {
    levelUp = levelUpManager;
    profileManager = playerProfileManager;
}

void MatchResultWindow::Awake() {
    UICanvasBasedUIComponent::Awake();
    // The match settings follow the tuning parameter, with or without the
    // developer tools, so the chance written by a rematch takes effect.
    rematchChanceFollower = GeneralParameters::RematchChance().OnChangedEvent.Subscribe(
        [](const float& chance) { Simulation::GameSettings::RematchChance = chance; });
}

// The rematch routine is left running on purpose of its design: it still has to hide the loading
// window, and it ends itself once its handle reads null.
void MatchResultWindow::OnDestroy() {
    rematchChanceFollower.Reset();
    rematchClick.Reset();
    RoutineRunner::StopAndClear(delayedLevelUpCheck);
    UICanvasBasedUIComponent::OnDestroy();
}

// Rows are indexed by player id, not by local and opponent. Without an outcome neither row wins
// and both scores are 0.
void MatchResultWindow::Setup(const Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent& event) {
    IMatchResultMatch& match = *MatchResultServices::Current().Match;
    const std::optional<MatchResultOutcome> outcome = match.LastOutcome();
    const std::int32_t local = match.LocalPlayerId();
    for (std::int32_t player = 0; player < 2; ++player) {
        PlayerResultUIInfo& row = playerResultUIInfos[static_cast<std::size_t>(player)];
        row.IsLocalPlayer = player == local;
        row.IsWinner = outcome.has_value() && player == outcome->WinnerId;
        row.Score = outcome.has_value() ? outcome->SetScores[static_cast<std::size_t>(player)] : 0;
    }
    xpGain = event.DeltaXp;
    prizeRoadPoints = event.PrizeRoadPoints;
    if (auto* panel = matchResultsGachaPanel.Get()) panel->Setup(event.GachaMatchReward);
    HasPlayedXPAnimations = false;
    isFirstTimeEntering = true;
    // A loser has no coins to fly in, so the coin animation counts as already played unless the
    // local player won.
    HasPlayedCurrencyAnimations = !IsLocalPlayerWinner();
}

// Also false when no row is local, which happens if the local id is neither 0 nor 1.
bool MatchResultWindow::IsLocalPlayerWinner() const {
    for (const PlayerResultUIInfo& row : playerResultUIInfos) {
        if (row.IsLocalPlayer) return row.IsWinner;
    }
    return false;
}

Match::ResultWindowAvatarController* MatchResultWindow::AvatarOf(const PlayerResultUIInfo& row) const {
    return row.IsLocalPlayer ? localAvatar.Get() : opponentAvatar.Get();
}

// Fills the texts, effects and avatars from the given rows. The celebration call at its end reads
// the member rows instead, which are the same ones when OnUIEnter calls it.
void MatchResultWindow::UpdateUIWith(std::uint32_t xp, std::uint32_t points,
                                     const std::array<PlayerResultUIInfo, 2>& rows) {
    SetResultText(xpText, Plus(xp));
    if (Platform::GameObject* panel = prizeRoadPointsPanel.Get()) panel->SetActive(points != 0);
    SetResultText(prizeRoadPointsText, Plus(points));

    IMatchResultMatch& match = *MatchResultServices::Current().Match;
    // Any id other than 1 maps to row 0, so the index stays in range and 1 - localIndex is the
    // other row.
    const std::size_t localIndex = match.LocalPlayerId() == 1 ? 1 : 0;
    const PlayerResultUIInfo& localRow = rows[localIndex];
    const PlayerResultUIInfo& otherRow = rows[1 - localIndex];

    // With no recorded coin change the text keeps what it had. Otherwise a winner sees the size of
    // the last change, so 200 shows as "+200", and a loser sees "+0".
    if (const auto coins = LastCoinChange())
        SetResultText(coinText, Plus(localRow.IsWinner ? std::llabs(coins->DeltaValue()) : 0));
    Play(localRow.IsWinner ? localPlayerConfetti.Get() : opponentPlayerConfetti.Get());

    // A match without a tier card shows an empty title.
    const auto tier = match.Tier();
    const std::string tierId = tier != nullptr ? tier->Id().value_or(std::string()) : std::string();
    SetResultText(tierName, tierId.empty()
                                ? std::string()
                                : Orvex::Localization::LocalizationService::GetLocalizedText(tierId));
    // The local player's sets come first: with local id 1 and scores of 1 for player 0 and 2 for
    // player 1, the text is "2 - 1".
    SetResultText(scoreText, std::to_string(localRow.Score) + " - " + std::to_string(otherRow.Score));

    // An accepted rematch hides both avatars, so they are switched on again before being filled.
    SetAvatarActive(localAvatar, true);
    SetAvatarActive(opponentAvatar, true);
    ShowProfile(localAvatar.Get(), profileManager != nullptr ? &profileManager->PlayerProfile() : nullptr);
    ShowProfile(opponentAvatar.Get(), match.OpponentProfile());
    const std::string winnerHeader = LocalizationKeys::MATCH_RESULT_WINNER().Localize();
    for (const PlayerResultUIInfo& row : rows) {
        Match::ResultWindowAvatarController* avatar = AvatarOf(row);
        if (avatar == nullptr) continue;
        // Both headers get the winner text; what marks the winner is that only that row's header
        // root is active.
        if (Platform::ITextComponent* header = avatar->Header()) header->SetText(winnerHeader);
        if (Platform::GameObject* root = avatar->HeaderRoot()) root->SetActive(row.IsWinner);
        if (row.IsWinner) Play(avatar->WinParticleSystem());
    }
    SetCelebrations();
}

// Only ever sets the flag to true, so the repeated call during entry changes nothing for an
// animator that already has it.
void MatchResultWindow::SetCelebrations() {
    for (const PlayerResultUIInfo& row : playerResultUIInfos) {
        if (!row.IsWinner) continue;
        Match::ResultWindowAvatarController* avatar = AvatarOf(row);
        Characters::CharacterView* view = avatar != nullptr ? avatar->CharacterView() : nullptr;
        if (Platform::Animator* animator = view != nullptr ? view->Animator() : nullptr)
            animator->SetBool(CelebrateFlag, true);
    }
}

// Runs on the first entry and on each return to the window. Texts and avatars are redrawn every
// time, while the steps under isFirstTimeEntering are not repeated.
Platform::Task<void> MatchResultWindow::OnUIEnter() {
    for (Characters::CharacterView* view :
         GetGameObject()->GetComponentsInChildren<Characters::CharacterView>())
        view->RefreshCharacter(nullptr, nullptr);
    UpdateUIWith(xpGain, prizeRoadPoints, playerResultUIInfos);
    if (levelUp != nullptr && levelUp->HasPendingLevelUpAnimation()) {
        SetButtonsInteractable(false);
        // On a later entry this keeps the rematch off when the delayed routine sets up the
        // buttons. On the first entry isFirstTimeEntering still allows it.
        wasRematchAvailable = false;
        // An earlier check is stopped first, so two of them cannot both trigger the level-up.
        RoutineRunner::StopAndClear(delayedLevelUpCheck);
        delayedLevelUpCheck =
            RoutineRunner::StartRoutine(DelayedLevelUpCheck(Platform::Handle<MatchResultWindow>(this)));
    } else {
        SetUpMatchButtons();
        StartAutomaticReturn(false);
    }
    if (isFirstTimeEntering) {
        StopMusic();
        Match::PlaySound(Match::AudioEvents::matchendmenuEvent());
    }
    if (Platform::Button* button = rematchButton.Get())
        rematchClick = button->SubscribeClick([this] { OnRematchButtonClicked(); });
    SetCelebrations();
    if (auto* blur = Match::BlurController::Existing()) blur->Activate(false, false);
    if (isFirstTimeEntering) {
        if (auto* panel = matchResultsGachaPanel.Get()) panel->OnUIEnter();
    }
    co_await UICanvasBasedUIComponent::OnUIEnter();
    // The enter event fires only after the base class has finished entering.
    FireEvent();
}

// This is a plain function returning a task, not a coroutine, so its steps run at the call and do
// not wait for the task to be awaited.
Platform::Task<void> MatchResultWindow::OnUIExit(bool fromTopOfStack) {
    // Both animations count as played from here on, so coming back to the window does not replay
    // them.
    HasPlayedXPAnimations = true;
    HasPlayedCurrencyAnimations = true;
    isFirstTimeEntering = false;
    RoutineRunner::StopAndClear(delayedLevelUpCheck);
    // Without this the timeout could send the player to the main menu while another window is
    // shown.
    StopAutomaticReturn();
    rematchClick.Reset();
    if (auto* blur = Match::BlurController::Existing()) blur->Deactivate(true);
    StopMusic();
    StopEvent(Match::AudioEvents::matchendwinEvent());
    StopEvent(Match::AudioEvents::matchendloseEvent());
    return UICanvasBasedUIComponent::OnUIExit(fromTopOfStack);
}

bool MatchResultWindow::TryCustomBackButtonBehaviour() {
    Platform::Button* home = homeButton.Get();
    // The back press is still reported as handled when there is no usable home button, so nothing
    // happens on it.
    if (home == nullptr || !home->IsActiveAndEnabled()) return true;
    // The home action runs whether or not the button is interactable.
    const bool interactable = home->Interactable();
    home->SetInteractable(true);
    home->Click();
    // The click may have led to the button being destroyed, so the handle is read again before the
    // old state is put back.
    if (Platform::Button* still = homeButton.Get()) still->SetInteractable(interactable);
    return true;
}

void MatchResultWindow::SetButtonsInteractable(bool interactable) {
    SetInteractable(homeButton, interactable);
    SetInteractable(coinsButton, interactable);
    SetInteractable(gemsButton, interactable);
    SetInteractable(rematchButton, interactable);
}

// Called at entry without a pending level-up, or by the delayed routine after one.
void MatchResultWindow::SetUpMatchButtons() {
    SetInteractable(homeButton, true);
    // A blocked way home (a tutorial step) keeps only the home button, also
    // when the buttons come on after the level-up.
    SetInteractable(coinsButton, !blockAutoToGoMainMenu);
    SetInteractable(gemsButton, !blockAutoToGoMainMenu);
    IMatchResultMatch& match = *MatchResultServices::Current().Match;
    const auto tier = match.Tier();
    // The fee is checked again each time. If the wallet covers it on the first entry but not on
    // the second, the second stores false, and a third entry leaves the rematch off even if the
    // coins are back.
    const bool available =
        tier != nullptr && match.CanPayEntryFee(*tier) && (isFirstTimeEntering || wasRematchAvailable);
    SetInteractable(rematchButton, available && !blockAutoToGoMainMenu);
    // Stores the result without the menu block, so the flag tells only whether the rematch itself
    // was on offer.
    wasRematchAvailable = available;
}

bool MatchResultWindow::IsAutomaticReturnRunning() const {
    return backToMainMenuRoutine.IsValid() && !backToMainMenuRoutine.IsDone();
}

// Restarts the full timeout, stopping a running one first so that only one can fire. After a
// level-up the enter event fires even when the return is blocked.
void MatchResultWindow::StartAutomaticReturn(bool afterLevelUp) {
    if (!blockAutoToGoMainMenu) {
        StopAutomaticReturn();
        backToMainMenuRoutine = StartCoroutine(BackToMainMenu(Platform::Handle<MatchResultWindow>(this)));
    }
    if (afterLevelUp) FireEvent();
}

void MatchResultWindow::StopAutomaticReturn() {
    if (backToMainMenuRoutine.IsValid()) StopCoroutine(backToMainMenuRoutine);
    // Clearing the coroutine makes IsValid false, so stopping twice or with nothing running does
    // no harm.
    backToMainMenuRoutine = Platform::Coroutine();
}

// The timeout is read from the window when the wait begins; changing it later does not affect a
// return already counting.
Platform::Enumerator MatchResultWindow::BackToMainMenu(Platform::Handle<MatchResultWindow> self) {
    co_yield Platform::WaitForSeconds{self->backToMainMenuTimeoutSeconds};
    if (self == nullptr) co_return;
    MatchResultServices::Current().Match->TransitionMatchToMainMenu();
}

Platform::Enumerator MatchResultWindow::DelayedLevelUpCheck(Platform::Handle<MatchResultWindow> self) {
    co_yield Platform::WaitForSeconds{levelUpCheckDelayDuration};
    if (self == nullptr || self->levelUp == nullptr) co_return;
    // Read before the trigger, since triggering may use up the pending level-up. The value decides
    // whether the enter event fires a second time.
    const bool pending = self->levelUp->HasPendingLevelUpAnimation();
    // The callback can run long after this routine, when the window may be gone, so it captures
    // the handle and not a raw pointer.
    self->levelUp->TriggerAnimationIfAvailable(self->LocalLevel(), [self, pending] {
        if (MatchResultWindow* window = self.Get()) window->StartAutomaticReturn(pending);
    });
    // This wait counts from the trigger call, not from the closing of the level-up window, so the
    // buttons come on about 5 s after entry (4.5 + 0.5) unless an exit stops the routine.
    co_yield Platform::WaitForSeconds{levelUpButtonsDelaySeconds};
    if (self == nullptr) co_return;
    self->SetUpMatchButtons();
}

std::uint32_t MatchResultWindow::LocalLevel() const {
    return profileManager != nullptr ? profileManager->PlayerProfile().Level : 0;
}

// The home button is left alone. The flag makes later calls to StartAutomaticReturn skip the timer
// and SetUpMatchButtons keep the other three buttons off.
void MatchResultWindow::BlockLeavingMenu() {
    StopAutomaticReturn();
    blockAutoToGoMainMenu = true;
    SetInteractable(rematchButton, false);
    SetInteractable(coinsButton, false);
    SetInteractable(gemsButton, false);
}

void MatchResultWindow::OnRematchButtonClicked() {
    // Stopped before the check below, so the timeout cannot leave the window while an answer is
    // awaited.
    StopAutomaticReturn();
    // One question to the opponent at a time.
    if (rematchRoutine != nullptr && rematchRoutine->IsRunning()) return;
    rematchRoutine = RoutineRunner::StartRoutine(RematchRoutine(Platform::Handle<MatchResultWindow>(this)));
}

// Touches the window only after the loading window is hidden, so losing it during the wait cannot
// leave the loading window up.
Platform::Enumerator MatchResultWindow::RematchRoutine(Platform::Handle<MatchResultWindow> self) {
    co_yield LoadingWindow::ShowAsync(LocalizationKeys::WAITING_OPPONENT_LABEL().Localize());
    co_yield Platform::WaitForSeconds{MatchResultServices::Current().Random->AnswerDelaySeconds()};
    // The loading window goes even when the result window has gone meanwhile.
    co_yield LoadingWindow::HideAsync();
    if (self == nullptr) co_return;
    const float draw = MatchResultServices::Current().Random->Draw();
    // The comparison is strict: with a chance of 0.35 a draw of 0.2 accepts and 0.35 declines, and
    // with a chance of 0 no draw accepts.
    self->OnRematchAnswered(draw < Simulation::GameSettings::RematchChance);
}

void MatchResultWindow::OnRematchAnswered(bool accepted) {
    const float chance = Simulation::GameSettings::RematchChance;
    if (accepted) {
        // The new chance is written to the tuning parameter, and the subscription made in Awake
        // copies it to the match settings. Accepted rematches in a row take 0.35 to 0.25, 0.15,
        // 0.05 and then 0, where max stops it from going negative.
        GeneralParameters::RematchChance().SetValue(std::max(chance - rematchChanceStep, 0.0f));
        // The buttons go off before the transition starts, so a further click cannot ask for a
        // second one.
        SetButtonsInteractable(false);
        SetAvatarActive(localAvatar, false);
        SetAvatarActive(opponentAvatar, false);
        MatchResultServices::Current().Match->TransitionToMatchMaking(true);
        return;
    }
    GeneralParameters::RematchChance().SetValue(rematchChanceAfterDecline);
    SetInteractable(rematchButton, false);
    // Makes the refusal last: without it a later entry could turn the rematch on again through
    // SetUpMatchButtons.
    wasRematchAvailable = false;
    if (auto* bubble = rematchDeclinedBubble.Get()) bubble->ShowBubble(rematchDeclinedBubbleSeconds);
    // The click on rematch stopped the timer, so a refusal starts a full timeout again.
    if (!blockAutoToGoMainMenu) StartAutomaticReturn(false);
}

}  // namespace Corvalis::UI
