/*
 * Prepares a match, steps its simulation, delivers its events and leaves through the results
 * screen or the main menu. StartMatchRoutine sets the rules and the opponent, then builds the
 * state history; the bot-token event separately starts the routine that presents the opponent and
 * turns on IsPlaying. While that flag is set, FixedUpdate advances the history, Update delivers
 * queued events and LateUpdate closes the pass. A game-ended event or an outside call reaches
 * EndMatch, whose routine clears the flag and picks the exit. The flags isForcedExit and
 * isConnectionOpen carry cancellation and disconnects across the waits between these stages.
 */
#include "match/driver/MatchManager.h"

#include "characters/CorvaAvatar.h"
#include "core/config/ConfigurationService.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/RoutineRunner.h"
#include "core/util/ImageFetcher.h"
#include "match/bots/BotGeneration.h"
#include "match/bots/BotMatcher.h"
#include "match/driver/GameMode.h"
#include "match/driver/MatchSeams.h"
#include "match/hud/InGameMessage.h"
#include "match/relay/RelayEvents.h"
#include "options/DebugMenuOptions.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "services/UserProfileData.h"
#include "services/game/RewardTokenClaimManager.h"
#include "simulation/bots/BotState.h"
#include "simulation/bots/SetBreakBotController.h"
#include "simulation/player/PlayerController.h"
#include "simulation/player/ReachCalculator.h"
#include "simulation/rules/GameEndConditionFactory.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/GameRulesController.h"
#include "simulation/rules/GlobalEvents.h"
#include "simulation/state/GameController.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/MatchClock.h"
#include "simulation/state/PlayerState.h"
#include "simulation/state/StatesManager.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/ParameterSets.h"
#include "tables/GameTables.h"

namespace Corvalis::Match {

namespace {

using Orvex::Configuration::ConfigurationService;
using Orvex::Core::GlobalEventDispatcher;
using Orvex::Corvalis::Debug::GeneralParameters;
using Orvex::Corvalis::Debug::OptionValue;
namespace MatchEvents = Orvex::Corvalis::Events::Match;
namespace GlobalEvents = Events::Global::GlobalEvents;

// An absent text becomes an empty string, which StartMatchRoutine treats as having no tier id.
std::string TextOf(const Orvex::Configuration::Text& text) { return text.value_or(std::string()); }

// The profile read when no profile manager is installed: a new player.
Services::LocalPlayerProfileData& NewPlayerProfile() {
    // Built on first use and shared by every later call. The reference is mutable, so a change
    // made through it stays for the rest of the process.
    static Services::LocalPlayerProfileData profile;
    return profile;
}

Services::LocalPlayerProfileData& ProfileOf(IPlayerProfileManager* manager) {
    return manager != nullptr ? manager->PlayerProfile() : NewPlayerProfile();
}

}  // namespace

MatchManager::MatchManager() = default;

// The history is released first, while the event queue and the leased ring it was built on are
// still alive. The seams are cleared only if they still point here, so a driver installed since
// then stays in place; after OnDestroy both checks find nothing to remove.
MatchManager::~MatchManager() {
    stateManager.reset();
    if (Simulation::IMatchDriver::Current() == this) Simulation::IMatchDriver::Install(nullptr);
    if (::Gameplay::Phases::ISetBreakContext::Current() == this)
        ::Gameplay::Phases::ISetBreakContext::Install(nullptr);
}

void MatchManager::Awake() {
    SceneBoundSingletonBehaviour::Awake();
    // A second instance stops here, so it never replaces the surviving driver in the two global
    // seams.
    if (Instance() != this) return;
    Simulation::IMatchDriver::Install(this);
    ::Gameplay::Phases::ISetBreakContext::Install(this);
}

void MatchManager::Start() {
    DevTools::DebugMenuOptions::ApplyData();
    // The handlers capture this, so the subscriptions are kept as members and dropped in
    // OnDestroy, before the driver goes.
    connectionClosingSubscription =
        GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Network::OnConnectionClosingEvent>(
            [this](const Orvex::Corvalis::Events::Network::OnConnectionClosingEvent&) {
                OnConnectionClosing();
            });
    // The peer relay's own close: the match stops as it does when the backend
    // closes, without the backend's disconnect handling.
    relayClosingSubscription = GlobalEventDispatcher::Subscribe<OnRelayConnectionClosingEvent>(
        [this](const OnRelayConnectionClosingEvent&) { OnConnectionClosing(); });
}

// Two flags cover two moments: clearing IsPlaying stops a match already being stepped, and
// clearing isConnectionOpen keeps a match still in its countdown from starting when
// HandleBotMatchTokenReceivedRoutine reaches its final check.
void MatchManager::OnConnectionClosing() {
    isConnectionOpen = false;
    IsPlaying = false;
}

void MatchManager::OnDestroy() {
    RemoveMatchmakingSubscriptions();
    connectionClosingSubscription = Platform::Subscription();
    relayClosingSubscription = Platform::Subscription();
    // The subscriber exists only between the last step of StartMatchRoutine and OnGameEnded, so
    // the flag tells whether there is one to remove.
    if (subscribedToGameEnded) gameEvents.RemoveSubscriber<Events::Game::GameEvents::GameEnded>(this);
    subscribedToGameEnded = false;
    if (currentBotState != nullptr) currentBotState->StopFollowingTuning();
    if (Simulation::IMatchDriver::Current() == this) Simulation::IMatchDriver::Install(nullptr);
    if (::Gameplay::Phases::ISetBreakContext::Current() == this)
        ::Gameplay::Phases::ISetBreakContext::Install(nullptr);
}

IPlayerProfileManager* MatchManager::PlayerProfileManager() const {
    return MatchServices::Current().ProfileManager;
}

Simulation::IBallView* MatchManager::BallView() {
    IGameView* view = MatchServices::Current().GameView;
    return view != nullptr ? view->BallView() : nullptr;
}

// Before the first match the mode is null; the cast then yields null and the answer is false.
bool MatchManager::IsTutorial() const {
    return dynamic_cast<TutorialMode*>(currentMatchInfo.GameMode) != nullptr;
}

std::uint32_t MatchManager::LocalPlayerTotalMatches() const {
    return ProfileOf(PlayerProfileManager()).TotalMatches();
}

float MatchManager::SetBreakMessageDuration() const {
    const InGameMessage* message = InGameMessage::SetBreak();
    return message != nullptr ? message->duration : DefaultSetBreakMessageDuration;
}

std::unique_ptr<::Gameplay::Phases::ISetBreakBot> MatchManager::CreateSetBreakBot() {
    return std::make_unique<Simulation::SetBreakBotController>(consumables);
}

// The history survives the end of a match, so its frames can still be read until
// CreateStatesManager replaces it for the next one.
const GameState& MatchManager::GetGameStateReadonly(std::int32_t frame) const {
    if (stateManager == nullptr) {
        throw Platform::InvalidOperationException("The match has no state history yet.");
    }
    return stateManager->GetGameStateReadonly(frame);
}

void MatchManager::ApplyTierSettings(const Configuration::GameplayTierSetting& settings) const {
    // The debug override and the tutorial keep whatever rules are already in force. Otherwise the
    // values go to settings held outside this driver, and StartMatchRoutine applies them before
    // the initial state is created.
    if (GeneralParameters::OverrideTierConfig().Value() || IsTutorial()) return;
    Simulation::GameSettings::SetMaxScore(settings.PointsToWinSet());
    GeneralParameters::ScoreDifferenceToWinSet().SetValue(OptionValue(settings.PointDifferenceToWinSet()));
    GeneralParameters::SetDifferenceToWinGame().SetValue(OptionValue(settings.SetDifferenceToWinMatch()));
    Simulation::GameSettings::SetSetBreakDuration(settings.SetBreakDuration());
    GeneralParameters::SetScoreToWinGame().SetValue(OptionValue(settings.SetsToWin()));
}

// Assigning an empty subscription releases the old one, so calling this again when nothing is
// subscribed is harmless. A token, a cancellation, CancelMatchMaking and OnDestroy all come
// through here.
void MatchManager::RemoveMatchmakingSubscriptions() {
    botTokenSubscription = Platform::Subscription();
    cancelledSubscription = Platform::Subscription();
}

// Needs currentMatchInfo.GameMode to be set, which StartMatchRoutine ensures. The same initial
// state goes to the controller and to the history, so both begin from one frame.
void MatchManager::CreateStatesManager() {
    const GameState initialState = currentMatchInfo.GameMode->CreateInitialState();
    Simulation::GameControllerHooks hooks;
    hooks.CreatePlayerController = &Simulation::PlayerController::Create;
    hooks.RulesStep = &Gameplay::Rules::GameRulesController::StepFrame;
    auto controller =
        std::make_unique<Simulation::GameController>(initialState, gameEvents, std::move(hooks));
    // The previous history must go before the new one is built, because both use the same ring.
    // The ring is leased once, on the first match, and reused afterwards.
    stateManager.reset();
    if (ring == nullptr) ring = Simulation::StateRing::Lease();
    stateManager = std::make_unique<Simulation::StatesManager>(initialState, std::move(controller),
                                                               MaxHistoryFrames, gameEvents, *ring);
}

// The match info is taken by value so that it stays valid in the coroutine across its waits. A
// first match outside the tutorial stays cancellable for timeToCancelMatchMaking, 2 seconds, after
// the opponent is ready; a rematch or a tutorial skips that wait. A cancel during the waits sets
// isForcedExit, and the routine then returns before any state is created.
Platform::Enumerator MatchManager::StartMatchRoutine(MatchInfo matchInfo) {
    if (matchInfo.GameMode == nullptr) throw Platform::ArgumentNullException("matchInfo.GameMode");
    // 1.
    isForcedExit = false;
    // Multi-touch stays on until EndMatchRoutine turns it off.
    Platform::Input::SetMultiTouchEnabled(true);
    // Clears the previous match's tier, so a match without a tier card neither reports that tier
    // nor updates its win streak.
    tierId.reset();
    currentMatchInfo = matchInfo;
    isLocalPlayerWinner = false;
    Simulation::ReachCalculator::Initialize();
    // 2.
    botTokenSubscription = GlobalEventDispatcher::Subscribe<MatchEvents::BotMatchTokenReceived>(
        [this](const MatchEvents::BotMatchTokenReceived&) { OnBotMatchTokenReceived(); });
    // Both subscriptions are in place before the lobby is entered, so a token published from that
    // point on is caught. A cancellation drops the pair, and a late token then starts nothing.
    cancelledSubscription = GlobalEventDispatcher::Subscribe<GlobalEvents::MatchMakingCancelled>(
        [this](const GlobalEvents::MatchMakingCancelled&) { RemoveMatchmakingSubscriptions(); });
    // 3.
    if (matchInfo.CorvaTierCardData != nullptr && matchInfo.CorvaTierCardData->TierInfoEntity != nullptr) {
        const std::string id = TextOf(matchInfo.CorvaTierCardData->TierInfoEntity->Id());
        if (!id.empty()) {
            tierId = id;
            const auto table = ConfigurationService::Get<Configuration::GameplayTierSettings>();
            // The configuration table's row takes precedence, and the settings carried by the card
            // are the fallback. With neither, tierId is still set but no rules are applied.
            const auto row = table != nullptr ? table->Find(id) : nullptr;
            if (row != nullptr) {
                ApplyTierSettings(*row);
            } else if (matchInfo.CorvaTierCardData->GameplayTierSetting != nullptr) {
                ApplyTierSettings(*matchInfo.CorvaTierCardData->GameplayTierSetting);
            }
        }
    }
    // 4.
    ::MatchRuleController::SetRules(
        {IsTutorial(), matchInfo.CorvaTierCardData != nullptr, tierId.value_or("")});
    // 5.
    matchInfo.GameMode->OnLobbyEntered();
    // 6.
    co_yield OpponentProfileRoutine(matchInfo);
    // 7.
    if (!matchInfo.IsRematch && !IsTutorial()) co_yield Platform::WaitForSeconds{timeToCancelMatchMaking};
    // 8.
    GlobalEventDispatcher::Publish(MatchEvents::OnCancelAllowedTimeExpiredEvent{});
    // 9.
    if (isForcedExit) co_return;
    // 10.
    CreateStatesManager();
    // 11.
    GlobalEventDispatcher::Publish(GlobalEvents::MatchStateCreated{});
    // 12.
    const auto* bot = dynamic_cast<const Characters::BotCorvaAvatar*>(
        stateManager->GetCurrentGameStateReadonly().PlayerTwo.avatar().get());
    const std::int32_t playerRating = stateManager->GetCurrentGameStateReadonly().PlayerOne.GetAvatarRating();
    // When player two's avatar is not a bot avatar, both bot ratings are published as 0.
    const auto botVisual = bot != nullptr ? static_cast<std::int32_t>(bot->TotalVisualPower()) : 0;
    const auto botPhysical = bot != nullptr ? static_cast<std::int32_t>(bot->TotalPower()) : 0;
    GlobalEventDispatcher::Publish(MatchEvents::RatingsDefined(playerRating, botVisual, botPhysical));
    // 13.
    gameEvents.AddSubscriber<Events::Game::GameEvents::GameEnded>(
        [this](const Events::Game::GameEvents::GameEnded& event) { OnGameEnded(event.WinnerId); }, this);
    // Lets OnDestroy remove the subscriber if the driver goes before the game ends.
    subscribedToGameEnded = true;
}

// Sets up the bot opponent and its picture. Without tier information it only logs a warning and
// leaves the bot state and profile as they were.
Platform::Enumerator MatchManager::OpponentProfileRoutine(MatchInfo matchInfo) {
    if (matchInfo.CorvaTierCardData == nullptr || matchInfo.CorvaTierCardData->TierInfoEntity == nullptr) {
        Platform::Log::Warning(MissingTierCardWarning);
        co_return;
    }
    const Configuration::TierInfoEntity& selected = *matchInfo.CorvaTierCardData->TierInfoEntity;
    // A rematch keeps the bot it already has. A new match, or a rematch with no bot yet, asks the
    // matcher for one.
    if (!matchInfo.IsRematch || currentBotState == nullptr) {
        const ITierCardLoader* cards = MatchServices::Current().TierCards;
        std::shared_ptr<const Configuration::TierInfoEntity> highest =
            cards != nullptr ? cards->GetHighestUnlockedTier() : nullptr;
        // Without a card loader the player counts as having only tier 1, and the selected tier
        // stands in for the highest unlocked one.
        const bool onlyTier1 = cards != nullptr ? cards->OnlyHasTier1Unlocked() : true;
        BotMatcher& matcher = BotMatcher::Instance();
        currentBotState.reset();
        currentBotState = matcher.CreateBotState(selected, highest != nullptr ? *highest : selected,
                                                 onlyTier1, ProfileOf(PlayerProfileManager()));
        botProfile = matcher.LastProfile();
        const std::string address = botProfile != nullptr
                                        ? BotMatcherUtils::GetBotImageURLFromId(botProfile->PictureId)
                                        : std::string();
        // A null profile gives an empty address, so the first test also protects the dereference
        // in the second.
        if (!address.empty() && !botProfile->PictureId.empty()) {
            co_yield Orvex::Utility::ImageFetcher::FetchImageRoutine(address);
        }
    } else {
        const std::string difficulty = BotMatcher::Instance().GetTierDifficulty(TextOf(selected.Id()));
        // On a rematch the bot state is rebuilt only if the tier's difficulty has changed. The
        // same profile is carried over, so the player still sees the same opponent.
        if (difficulty != currentBotState->Data().Difficulty) {
            // The profile is copied out before the reset, which destroys the state it is read
            // from.
            Simulation::BotData data{difficulty, currentBotState->Data().Profile};
            currentBotState.reset();
            currentBotState = std::make_unique<Simulation::BotState>(std::move(data));
        }
    }
    // Reached by new matches and rematches alike; the fetch above has finished by now, because the
    // routine waits for it.
    if (botProfile != nullptr) botProfile->Picture = Orvex::Utility::ImageFetcher::Sprite();
}

void MatchManager::OnBotMatchTokenReceived() {
    // Unsubscribing first means a second token cannot start a second opening routine.
    RemoveMatchmakingSubscriptions();
    Orvex::Framework::Routines::RoutineRunner::StartRoutine(
        HandleBotMatchTokenReceivedRoutine(Platform::Handle<MatchManager>(this)));
}

Platform::Enumerator MatchManager::HandleBotMatchTokenReceivedRoutine(Platform::Handle<MatchManager> driver) {
    GlobalEventDispatcher::Publish(MatchEvents::OpponentFound{});
    // The driver can be destroyed during any wait or by a subscriber, so the handle is tested
    // again after each one before it is used.
    if (driver == nullptr) co_return;
    if (IGameView* view = MatchServices::Current().GameView) {
        co_yield view->MatchStartRoutine(driver->tierId.value_or(""));
        if (driver == nullptr) co_return;
    }
    // The services are read again at each poll, so a window seam that is replaced or removed
    // during the wait is noticed. With no seam the wait ends at once.
    co_yield Platform::WaitUntil([] {
        const IMatchWindows* windows = MatchServices::Current().Windows;
        return windows == nullptr || windows->IsMatchWindowOpen();
    });
    if (driver == nullptr) co_return;
    GlobalEventDispatcher::Publish(MatchEvents::GameViewReady{});
    const GameMode* mode = driver->currentMatchInfo.GameMode;
    // A missing mode is treated as one with a countdown, so play begins 2 seconds after
    // GameViewReady.
    if (mode == nullptr || mode->HasMatchCountdown()) {
        co_yield Platform::WaitForSeconds{beginMatchCountdownDuration};
        if (driver == nullptr) co_return;
    }
    // The connection may have closed or the match been cancelled during the waits above; in that
    // case play never starts and Started is not published.
    if (driver->isConnectionOpen && !driver->isForcedExit) {
        driver->IsPlaying = true;
        GlobalEventDispatcher::Publish(MatchEvents::Started{});
    }
}

void MatchManager::FixedUpdate() {
    if (!IsPlaying || stateManager == nullptr) return;
    // The match's action timing counts from its own first step, however long
    // the engine has run: frame n is stepped at n fixed steps.
    if (stateManager->LastKeyFrame == 0) Simulation::MatchClock::Restart();
    GlobalEventDispatcher::Publish(MatchEvents::FixedUpdateStarting(
        stateManager->GetCurrentGameStateReadonly(), stateManager->LastKeyFrame));
    // A subscriber may have ended the match or left the scene.
    if (stateManager == nullptr) return;
    // The step comes before the view's update, so the view draws from the frame just computed.
    stateManager->UpdateNextFrame();
    if (IGameView* view = MatchServices::Current().GameView) view->OnUpdate();
}

Platform::Task<void> MatchManager::NextDelivery() {
    // Callers asking within the same frame share one completion source, and Update completes it
    // once for all of them.
    if (!nextDelivery.has_value()) nextDelivery.emplace();
    return nextDelivery->GetTask();
}

void MatchManager::Update() {
    if (nextDelivery.has_value()) {
        // The source is moved out and the member cleared before completion. A waiter that resumes
        // and calls NextDelivery again therefore gets a new source for the following frame instead
        // of the one already completed.
        const Platform::TaskCompletionSource<void> reached = std::move(*nextDelivery);
        nextDelivery.reset();
        reached.TrySetResult();
    }
    if (IsPlaying) {
        gameEvents.OnUpdate(LastKeyFrame());
        deliveredThisFrame = true;
    }
}

void MatchManager::LateUpdate() {
    // Cleared even when play has stopped since Update, so the flag never carries over into the
    // next frame.
    deliveredThisFrame = false;
    if (IsPlaying) gameEvents.OnLateUpdate();
}

void MatchManager::OnGameEnded(std::int32_t winnerId) {
    // The handler removes itself, so one match reports one result.
    gameEvents.RemoveSubscriber<Events::Game::GameEvents::GameEnded>(this);
    subscribedToGameEnded = false;
    isLocalPlayerWinner = winnerId == PlayerId;
    // Only player 0 ends the match from its own simulation. With PlayerId 1 and winnerId 1, the
    // win is recorded but the match goes on until another call, such as ReceivedEndMatchMessage,
    // ends it.
    if (PlayerId == 0) EndMatch(false, true);
}

void MatchManager::ReceivedEndMatchMessage() { EndMatch(false, true); }

void MatchManager::EndMatch(bool forceInstantExit, bool hasUpdateStreak) {
    // A match without a tier (no tier card) has no streak to update.
    if (hasUpdateStreak && tierId.has_value()) {
        GlobalEventDispatcher::Publish(
            Orvex::Corvalis::Events::UserSettings::WinStreakUpdate(tierId.value_or(""), isLocalPlayerWinner));
    }
    // Must be set before the routine starts, because EndMatchRoutine reads it to choose its path.
    isForcedExit = forceInstantExit;
    Orvex::Framework::Routines::RoutineRunner::StartRoutine(
        EndMatchRoutine(Platform::Handle<MatchManager>(this)));
}

// Works at any point of the preparation: dropping the subscriptions stops a later token from
// starting play, and the flag makes StartMatchRoutine or the opening routine give up at its next
// check. No streak is updated, since nothing was played.
void MatchManager::CancelMatchMaking() {
    RemoveMatchmakingSubscriptions();
    isForcedExit = true;
    EndMatch(true, false);
}

Platform::Enumerator MatchManager::EndMatchRoutine(Platform::Handle<MatchManager> driver) {
    if (driver == nullptr) co_return;
    // Copied to a local so the chosen exit holds through the waits, whatever happens to the driver
    // or its flag. An unforced end in the normal mode waits 0.35 seconds, zooms, closes the match,
    // waits 2 more seconds and shows the results. A forced end skips both waits and goes to the
    // main menu, where an unforced end in another mode also leads after the zoom.
    const bool forced = driver->isForcedExit;
    if (!forced) {
        co_yield Platform::WaitForSeconds{cameraZoomDelay};
        if (driver == nullptr) co_return;
        if (ICameraZoom* zoom = MatchServices::Current().CameraZoom) {
            zoom->ZoomIn(Simulation::WorldBoundaries::Net::GetPivotPosition());
        }
    }
    // Ended is published only for a match still in play, so cancelled matchmaking raises none, and
    // neither does a second end routine that runs after the first has cleared the flag.
    if (driver->IsPlaying) GlobalEventDispatcher::Publish(MatchEvents::Ended(driver->isLocalPlayerWinner));
    if (driver == nullptr) co_return;
    driver->IsPlaying = false;
    Platform::Input::SetMultiTouchEnabled(false);
    GameMode* mode = driver->currentMatchInfo.GameMode;
    if (mode != nullptr) mode->Exit();
    const bool normal = mode != nullptr && mode == GameMode::NormalMode();
    if (!forced && normal) {
        // The driver is not used after this wait, so its handle needs no further test.
        co_yield Platform::WaitForSeconds{matchEndDelayDuration};
        if (IMatchFlow* flow = MatchServices::Current().Flow) flow->TransitionToMatchResults();
    } else if (IMatchFlow* flow = MatchServices::Current().Flow) {
        flow->TransitionMatchToMainMenu();
    }
}

void MatchManager::UpdateRewardTokenMidGame() {
    if (IsTutorial()) return;
    // No claim manager once the application is quitting: nothing to record.
    if (Services::RewardTokenClaimManager* claims = Services::RewardTokenClaimManager::Instance()) {
        claims->UpdateLastRewardToken(false, false, false);
    }
}

}  // namespace Corvalis::Match
