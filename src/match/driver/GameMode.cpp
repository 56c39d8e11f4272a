/*
 * Defines how each kind of match enters the lobby, creates its first state, routes input keys and
 * ends. The base class binds the driver and relay, and the modes call its versions before adding
 * bot flags, event subscriptions or network calls. Keys go to the local match first and then,
 * depending on the mode, to the relay or back in as a copy for the opponent. OnLobbyEntered has to
 * run, or Bind be called, before the other calls can reach a driver or relay; with neither bound,
 * those steps are skipped. Mode objects are shared, so their flags and bindings outlast a match.
 */
#include "match/driver/GameMode.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "characters/CharacterManager.h"
#include "characters/CorvaAvatar.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/bots/BotMatcher.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchSeams.h"
#include "platform/assets/DataAssetReading.h"
#include "platform/engine/Random.h"
#include "services/UserProfileData.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/math/RandomGenerator.h"
#include "simulation/phases/GamePhaseController.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/rules/AGamePhase.h"
#include "simulation/rules/GameRulesController.h"
#include "simulation/state/GameState.h"
#include "simulation/state/InputKey.h"
#include "simulation/state/PlayerState.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/stats/Attribute.h"

namespace Corvalis::Match {

namespace {

using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;
using Platform::Assets::DataAssetRegistry;
using Platform::Assets::FixedDataAsset;
namespace MatchEvents = Orvex::Corvalis::Events::Match;
using Orvex::Core::GlobalEventDispatcher;

using Platform::Assets::ReadMember;

// The upper end is exclusive, so this gives 0 or 1.
std::int32_t RandomPlayer() { return Platform::Random::Range(0, 2); }

// A blank first state: no phase, a fresh generator, the net at its base
// height, no winner, the shuttle initialised.
GameState BlankState() {
    GameState state;
    state.GamePhase = std::make_shared<::Gameplay::Phases::NoPhase>();
    state.RandomGenerator = std::make_shared<Orvex::Tornel::Physics::RandomGenerator>();
    state.NetWallHeight =
        Orvex::Corvalis::Stats::Attribute(Simulation::WorldBoundaries::Net::BaseWallHeight());
    // 0 is a valid player id, so "no winner" needs a value outside the ids.
    state.WinnerID = -1;
    state.MatchDuration = ZRFloat::Zero;
    state.BallState.Initialize();
    return state;
}

}  // namespace

// ---- the bundled items ------------------------------------------------------------

GameMode* GameMode::SinglePlayer() {
    // The local static is built on the first call and reused afterwards. The getters below work
    // the same way, each with its own identifier.
    static FixedDataAsset<GameMode> item(CollectionIdentifier, SinglePlayerIdentifier);
    return item.Get();
}
GameMode* GameMode::MultiPlayer() {
    static FixedDataAsset<GameMode> item(CollectionIdentifier, MultiPlayerIdentifier);
    return item.Get();
}
GameMode* GameMode::SingleDevice() {
    static FixedDataAsset<GameMode> item(CollectionIdentifier, SingleDeviceIdentifier);
    return item.Get();
}
GameMode* GameMode::MirrorSinglePlayer() {
    static FixedDataAsset<GameMode> item(CollectionIdentifier, MirrorSinglePlayerIdentifier);
    return item.Get();
}
GameMode* GameMode::Tutorial() {
    static FixedDataAsset<GameMode> item(CollectionIdentifier, TutorialIdentifier);
    return item.Get();
}
GameMode* GameMode::SingleplayerModeTutorial() {
    static FixedDataAsset<GameMode> item(CollectionIdentifier, SingleplayerModeTutorialIdentifier);
    return item.Get();
}
GameMode* GameMode::NormalMode() {
    static FixedDataAsset<GameMode> item(CollectionIdentifier, NormalModeIdentifier);
    return item.Get();
}

std::vector<GameMode*> GameMode::Values() {
    // A missing collection gives an empty list, so GetValues also returns an empty list instead of
    // failing.
    auto* collection = DataAssetRegistry::FindCollection<GameModes>(CollectionIdentifier);
    return collection != nullptr ? collection->ItemsOf<GameMode>() : std::vector<GameMode*>{};
}

void GameMode::ReadData(const nlohmann::json& data) {
    ReadMember(data, "hasMatchCountdown", hasMatchCountdown);
    ReadMember(data, "playerCount", playerCount);
}

// ---- base behaviour ---------------------------------------------------------------

void GameMode::AddToMatch(const InputKey& key) {
    // The driver takes a shared pointer, so the key is copied and the caller's own may go away
    // after the call. Without a bound driver the key is dropped.
    if (MatchManager* driver = matchManager.Get()) driver->AddInput(std::make_shared<InputKey>(key));
}

void GameMode::HandleInputKey(const InputKey& key) { AddToMatch(key); }

// The driver is held through a handle that is checked at each use. The relay is a plain pointer,
// so it must stay alive for as long as the mode may use it.
void GameMode::Bind(MatchManager* driver, IPeerRelay* relay) {
    matchManager = Platform::Handle<MatchManager>(driver);
    networkManager = relay;
}

// Overrides call this first because they use matchManager and networkManager right after it.
void GameMode::OnLobbyEntered() { Bind(MatchManager::Instance(), MatchServices::Current().Relay); }

// Player 0 becomes 1, and any other id becomes 0. Apart from the optional swap of Left and Right,
// the copy keeps the key's other values.
InputKey GameMode::DuplicateInputKeyForOpponent(const InputKey& key) {
    InputKey copy = key;
    copy.playerId = key.playerId == 0 ? 1 : 0;
    if (IsMirrorInput) std::swap(copy.Left, copy.Right);
    return copy;
}

// A registered avatar source takes precedence over both managers. Otherwise the bot's avatar is
// the one left by the last BotMatcher::CreateBotState, and it is null before the first creation or
// after Forget. Any id other than 0 gets the bot's avatar.
std::shared_ptr<const Orvex::Corvalis::CorvaStats::ICorvaAvatar> GameMode::GetAvatarForPlayer(
    std::int32_t playerId) const {
    if (IMatchAvatars* avatars = MatchServices::Current().Avatars) {
        return playerId == 0 ? avatars->LocalPlayerAvatar() : avatars->BotAvatar();
    }
    if (playerId == 0) return Characters::CharacterManager::Instance().GetSelectedCharacterAvatar();
    return BotMatcher::Instance().GetSelectedBotAvatar();
}

void GameMode::SetStartingPlayerWithBall(GameState& state) { state.PlayerIdWithBall = RandomPlayer(); }

// The order matters: the players are initialised, then the first server is chosen, and only then
// can the shuttle be placed, as its spawn depends on who serves. SetStartingPlayerWithBall is
// virtual, so a mode can change the server without repeating the rest.
GameState GameMode::CreateInitialState() {
    GameState state = BlankState();
    state.PlayerOne.Initialize(0, GetAvatarForPlayer(0));
    state.PlayerTwo.Initialize(1, GetAvatarForPlayer(1));
    SetStartingPlayerWithBall(state);
    state.BallState.Position =
        Gameplay::Rules::GameRulesController::GetBallServeSpawnPosition(state, state.PlayerIdWithBall);
    if (MatchManager* driver = matchManager.Get()) {
        ::Gameplay::Phases::GamePhaseController::SetPhase(
            std::make_shared<::Gameplay::Phases::Repositioning>(), state, driver->GameEvents());
    } else {
        // Setting a phase needs a dispatcher even when no driver is bound. Whatever is raised on
        // this local one is discarded when the block ends.
        Events::Game::KRNGameEventDispatcher unused;
        ::Gameplay::Phases::GamePhaseController::SetPhase(
            std::make_shared<::Gameplay::Phases::Repositioning>(), state, unused);
    }
    return state;
}

// The left side plays as player 0 and the right side as player 1. Only the left side sends the
// start schedule, so of two peers on opposite sides just one sends it, after its own id has been
// set.
void GameMode::OnPlayerSideReceived(bool isLeftPlayer) {
    if (MatchManager* driver = matchManager.Get()) driver->OverridePlayerId(isLeftPlayer ? 0 : 1);
    if (isLeftPlayer && networkManager != nullptr) networkManager->SendStartSchedule();
}

// ---- the modes --------------------------------------------------------------------

void NormalMode::ReadData(const nlohmann::json& data) {
    GameMode::ReadData(data);
    ReadMember(data, "guaranteedPlayerOneServingMatches", guaranteedPlayerOneServingMatches);
}

// The relay gets keys only once a human opponent has been announced; keys in a match against a bot
// stay local.
void NormalMode::HandleInputKey(const InputKey& key) {
    GameMode::HandleInputKey(key);
    if (isNetworkedGame && networkManager != nullptr) networkManager->SendInputKey(key);
}

// The opponent is unknown at entry, so two events are awaited. A bot token marks a bot match,
// while the human event turns the match into a networked one, starts listening for the side and
// then connects.
void NormalMode::OnLobbyEntered() {
    GameMode::OnLobbyEntered();
    // Without a driver, a manager given earlier through SetPlayerProfileManager stays in use.
    if (MatchManager* driver = matchManager.Get()) playerProfileManager = driver->PlayerProfileManager();
    botToken = GlobalEventDispatcher::Subscribe<MatchEvents::BotMatchTokenReceived>(
        [this](const MatchEvents::BotMatchTokenReceived&) {
            IsAgainstBot = true;
            OpponentFound = true;
        });
    playWithHuman = GlobalEventDispatcher::Subscribe<MatchEvents::OnPlayWithHumanReceivedEvent>(
        [this](const MatchEvents::OnPlayWithHumanReceivedEvent&) {
            OpponentFound = true;
            isNetworkedGame = true;
            // The side is subscribed to before connecting, so a side that arrives during the
            // connection attempt is not missed.
            playerSide = GlobalEventDispatcher::Subscribe<MatchEvents::OnPlayerSideReceivedEvent>(
                [this](const MatchEvents::OnPlayerSideReceivedEvent& event) {
                    OnPlayerSideReceived(event.IsLeftPlayer);
                });
            if (networkManager != nullptr) networkManager->ConnectMultiplayer();
        });
}

// The subscriptions are replaced by empty ones first, so events raised while disconnecting no
// longer reach this mode.
void NormalMode::Exit() {
    botToken = Platform::Subscription();
    playWithHuman = Platform::Subscription();
    playerSide = Platform::Subscription();
    startScheduled = Platform::Subscription();
    if (isNetworkedGame && networkManager != nullptr) {
        MatchManager* driver = matchManager.Get();
        // Only player 0 reports the end, the same side that sends the start schedule. The message
        // has to go out before the disconnect.
        if (driver != nullptr && driver->PlayerId == 0) networkManager->SendEndOfMatch();
        networkManager->Disconnect();
    }
}

void NormalMode::SetStartingPlayerWithBall(GameState& state) {
    // Without a profile manager the total counts as 0, so any positive guarantee applies.
    const std::uint32_t totalMatches =
        playerProfileManager != nullptr ? playerProfileManager->PlayerProfile().TotalMatches() : 0;
    // With a guarantee of 3, totals of 0, 1 and 2 give player 0 the serve, and from 3 on it is
    // drawn. The test for a positive value also keeps a negative setting from becoming a huge
    // unsigned number that would guarantee every match.
    const bool guaranteed = guaranteedPlayerOneServingMatches > 0 &&
                            totalMatches < static_cast<std::uint32_t>(guaranteedPlayerOneServingMatches);
    // The condition groups as forced or guaranteed, then 0. A fixed serve makes no draw, so it
    // does not advance the engine's random sequence.
    state.PlayerIdWithBall = ForcePlayerOneServe || guaranteed ? 0 : RandomPlayer();
}

// No search takes place, so the opponent counts as found at once.
void TutorialMode::OnLobbyEntered() {
    GameMode::OnLobbyEntered();
    IsAgainstBot = true;
    OpponentFound = true;
}

void TutorialMode::SetStartingPlayerWithBall(GameState& state) { state.PlayerIdWithBall = 0; }

// The base version is not called: the phase stays NoPhase and the shuttle is not moved to a serve
// spawn.
GameState TutorialMode::CreateInitialState() {
    GameState state = BlankState();
    state.PlayerOne.Initialize(0, GetAvatarForPlayer(0));
    // The ability is set after Initialize, so the tutorial's ability takes the place of whatever
    // the avatar's setup put there.
    state.PlayerOne.EditSetup().AbilityState =
        std::make_shared<AbilitySystem::AbilityState>(0, TutorialAbilityId, 1);
    state.PlayerTwo.Initialize(1, GetAvatarForPlayer(1));
    state.PlayerTwo.EditSetup().AbilityState =
        std::make_shared<AbilitySystem::AbilityState>(1, TutorialAbilityId, 1);
    SetStartingPlayerWithBall(state);
    // This also has to follow Initialize, so that it is the last write to the position.
    state.PlayerTwo.Position = FixedVector2(ZRFloat(OffscreenPosition), ZRFloat(OffscreenPosition));
    return state;
}

// Only lobby entry differs from the base mode, so the match opens in Repositioning with a randomly
// drawn first server.
void SingleplayerMode::OnLobbyEntered() {
    GameMode::OnLobbyEntered();
    IsAgainstBot = true;
    OpponentFound = true;
}

void SingleplayerModeTutorial::OnLobbyEntered() {
    GameMode::OnLobbyEntered();
    IsAgainstBot = true;
    OpponentFound = true;
}

// One key press drives both players: the original enters the match first, then the copy under the
// other player's id.
void MirrorSingleplayerMode::HandleInputKey(const InputKey& key) {
    GameMode::HandleInputKey(key);
    AddToMatch(DuplicateInputKeyForOpponent(key));
}

// IsAgainstBot is not set here, since the second player's keys come from the copies. Its avatar is
// still looked up like a bot's.
void MirrorSingleplayerMode::OnLobbyEntered() {
    GameMode::OnLobbyEntered();
    OpponentFound = true;
}

// Unlike the normal mode, this sends every key whenever a relay is bound.
void MultiplayerMode::HandleInputKey(const InputKey& key) {
    GameMode::HandleInputKey(key);
    if (networkManager != nullptr) networkManager->SendInputKey(key);
}

void MultiplayerMode::OnLobbyEntered() {
    GameMode::OnLobbyEntered();
    // The opponent counts as found only when a side is assigned. The subscription comes before the
    // connection so that the assignment cannot be missed.
    playerSide = GlobalEventDispatcher::Subscribe<MatchEvents::OnPlayerSideReceivedEvent>(
        [this](const MatchEvents::OnPlayerSideReceivedEvent& event) {
            OpponentFound = true;
            OnPlayerSideReceived(event.IsLeftPlayer);
        });
    if (networkManager != nullptr) networkManager->ConnectMultiplayer();
}

// The subscription ends even without a relay. With one, player 0 reports the end before the
// connection closes.
void MultiplayerMode::Exit() {
    playerSide = Platform::Subscription();
    if (networkManager == nullptr) return;
    MatchManager* driver = matchManager.Get();
    if (driver != nullptr && driver->PlayerId == 0) networkManager->SendEndOfMatch();
    networkManager->Disconnect();
}

// The relay gets the copy made for the other player, not the key itself, while the local match
// gets the original.
void SingleDeviceMode::HandleInputKey(const InputKey& key) {
    GameMode::HandleInputKey(key);
    if (networkManager != nullptr) networkManager->SendInputKey(DuplicateInputKeyForOpponent(key));
}

void SingleDeviceMode::OnLobbyEntered() {
    GameMode::OnLobbyEntered();
    OpponentFound = true;
    if (networkManager != nullptr) networkManager->ConnectSingleDevice();
}

// This only disconnects; unlike the multiplayer mode, it sends no end-of-match message.
void SingleDeviceMode::Exit() {
    if (networkManager != nullptr) networkManager->Disconnect();
}

void RegisterGameModeTypes() {
    // call_once makes concurrent callers wait until the registration has finished, and later calls
    // do nothing. A new mode class needs its own line here, registered under its TypeName.
    static std::once_flag once;
    std::call_once(once, [] {
        DataAssetRegistry::RegisterItemType<NormalMode>(NormalMode::TypeName);
        DataAssetRegistry::RegisterItemType<TutorialMode>(TutorialMode::TypeName);
        DataAssetRegistry::RegisterItemType<SingleplayerMode>(SingleplayerMode::TypeName);
        DataAssetRegistry::RegisterItemType<SingleplayerModeTutorial>(SingleplayerModeTutorial::TypeName);
        DataAssetRegistry::RegisterItemType<MirrorSingleplayerMode>(MirrorSingleplayerMode::TypeName);
        DataAssetRegistry::RegisterItemType<MultiplayerMode>(MultiplayerMode::TypeName);
        DataAssetRegistry::RegisterItemType<SingleDeviceMode>(SingleDeviceMode::TypeName);
        DataAssetRegistry::RegisterCollectionType<GameModes>(GameModes::TypeName);
    });
}

}  // namespace Corvalis::Match
