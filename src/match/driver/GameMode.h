#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/assets/DataAssetRegistry.h"
#include "platform/util/EventSource.h"

class GameState;
class InputKey;

namespace Orvex::Corvalis::CorvaStats {
class ICorvaAvatar;
}

namespace Corvalis::Match {

class IPeerRelay;
class IPlayerProfileManager;
class MatchManager;

// What differs between kinds of match: the players of the initial state and
// the first server, the work at lobby entry and at the end, and where an input
// key goes. Each mode is one item of the bundled "GameModes" collection,
// found by its fixed identifier and kept. Mode assets are shared: the flags
// and bindings set at lobby entry stay until the next match of the mode.
//
// Data: {"hasMatchCountdown": bool (true), "playerCount": int (2)}, and for
// the normal mode "guaranteedPlayerOneServingMatches": int (0). First servers
// are drawn with the engine's random numbers. Main thread.
class GameMode : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* CollectionIdentifier = "4a0d6c1e9f7b42d8a3e15c2b7d9f0a61";
    static constexpr const char* NormalModeIdentifier = "4a0d6c1e9f7b42d8a3e15c2b7d9f0a01";
    static constexpr const char* TutorialIdentifier = "4a0d6c1e9f7b42d8a3e15c2b7d9f0a02";
    static constexpr const char* SinglePlayerIdentifier = "4a0d6c1e9f7b42d8a3e15c2b7d9f0a03";
    static constexpr const char* SingleplayerModeTutorialIdentifier = "4a0d6c1e9f7b42d8a3e15c2b7d9f0a04";
    static constexpr const char* MirrorSinglePlayerIdentifier = "4a0d6c1e9f7b42d8a3e15c2b7d9f0a05";
    static constexpr const char* MultiPlayerIdentifier = "4a0d6c1e9f7b42d8a3e15c2b7d9f0a06";
    static constexpr const char* SingleDeviceIdentifier = "4a0d6c1e9f7b42d8a3e15c2b7d9f0a07";

    // The bundled items; null when the registry has no such item.
    [[nodiscard]] static GameMode* SinglePlayer();
    [[nodiscard]] static GameMode* MultiPlayer();
    [[nodiscard]] static GameMode* SingleDevice();
    [[nodiscard]] static GameMode* MirrorSinglePlayer();
    [[nodiscard]] static GameMode* Tutorial();
    [[nodiscard]] static GameMode* SingleplayerModeTutorial();
    [[nodiscard]] static GameMode* NormalMode();
    // Every mode of the collection, in file order.
    [[nodiscard]] static std::vector<GameMode*> Values();
    template <class T>
    [[nodiscard]] static std::vector<T*> GetValues() {
        std::vector<T*> result;
        for (GameMode* mode : Values()) {
            if (auto* typed = dynamic_cast<T*>(mode)) result.push_back(typed);
        }
        return result;
    }

    // When set, a key copied for the opponent also swaps Left and Right.
    static inline bool IsMirrorInput = false;

    // The match driver's AddInput.
    virtual void HandleInputKey(const InputKey& key);
    // Binds the match driver and the relay of the match scene.
    virtual void OnLobbyEntered();
    virtual void Exit() {}
    // A new match's first state: both players, the first server, the shuttle
    // at its serve spawn and the Repositioning phase on the driver's queue.
    [[nodiscard]] virtual GameState CreateInitialState();
    // The player with the shuttle: 0 or 1, equally likely.
    virtual void SetStartingPlayerWithBall(GameState& state);

    // A copy of the key for the other player; with IsMirrorInput, Left and
    // Right swapped.
    [[nodiscard]] static InputKey DuplicateInputKeyForOpponent(const InputKey& key);
    // Player 0: the local player's avatar; player 1: the bot's.
    [[nodiscard]] std::shared_ptr<const Orvex::Corvalis::CorvaStats::ICorvaAvatar> GetAvatarForPlayer(
        std::int32_t playerId) const;

    // Binds the driver and relay directly (lobby entry does it from the scene).
    void Bind(MatchManager* driver, IPeerRelay* relay);

    [[nodiscard]] bool HasMatchCountdown() const noexcept { return hasMatchCountdown; }
    [[nodiscard]] std::int32_t PlayerCount() const noexcept { return playerCount; }

    void ReadData(const nlohmann::json& data) override;

    bool IsAgainstBot = false;
    bool OpponentFound = false;

protected:
    // Sets the driver's side from the relay and, on the left, sends the start schedule.
    void OnPlayerSideReceived(bool isLeftPlayer);
    void AddToMatch(const InputKey& key);

    Platform::Handle<MatchManager> matchManager;
    IPeerRelay* networkManager = nullptr;
    bool hasMatchCountdown = true;
    std::int32_t playerCount = 2;
};

class NormalMode final : public GameMode {
public:
    static constexpr const char* TypeName = "NormalMode";
    // Player 0 always serves first.
    static inline bool ForcePlayerOneServe = false;

    void HandleInputKey(const InputKey& key) override;
    void OnLobbyEntered() override;
    void Exit() override;
    // Player 0 while forced or while the local profile's total matches are
    // fewer than guaranteedPlayerOneServingMatches; otherwise random.
    void SetStartingPlayerWithBall(GameState& state) override;
    void ReadData(const nlohmann::json& data) override;

    // The profile manager whose total matches the serve guarantee reads.
    void SetPlayerProfileManager(IPlayerProfileManager* manager) noexcept { playerProfileManager = manager; }
    [[nodiscard]] bool IsNetworkedGame() const noexcept { return isNetworkedGame; }

    std::int32_t guaranteedPlayerOneServingMatches = 0;

private:
    bool isNetworkedGame = false;
    IPlayerProfileManager* playerProfileManager = nullptr;
    Platform::Subscription botToken;
    Platform::Subscription playWithHuman;
    Platform::Subscription playerSide;
    Platform::Subscription startScheduled;
};

// The tutorial's match: one ability charge each, player 0 serves, the
// opponent off the court and the phases left to the tutorial controller.
class TutorialMode : public GameMode {
public:
    static constexpr const char* TypeName = "TutorialMode";
    static constexpr std::int32_t TutorialPlayerCount = 2;
    static constexpr std::int32_t TutorialAbilityId = 1;
    static constexpr std::int32_t OffscreenPosition = -999;

    void OnLobbyEntered() override;
    [[nodiscard]] GameState CreateInitialState() override;
    void SetStartingPlayerWithBall(GameState& state) override;
};

class SingleplayerMode final : public GameMode {
public:
    static constexpr const char* TypeName = "SingleplayerMode";
    void OnLobbyEntered() override;
};

class SingleplayerModeTutorial final : public GameMode {
public:
    static constexpr const char* TypeName = "SingleplayerModeTutorial";
    void OnLobbyEntered() override;
};

class MirrorSingleplayerMode final : public GameMode {
public:
    static constexpr const char* TypeName = "MirrorSingleplayerMode";
    // The key, then its copy for the opponent, into the match.
    void HandleInputKey(const InputKey& key) override;
    void OnLobbyEntered() override;
};

class MultiplayerMode final : public GameMode {
public:
    static constexpr const char* TypeName = "MultiplayerMode";
    void HandleInputKey(const InputKey& key) override;
    void OnLobbyEntered() override;
    void Exit() override;

private:
    Platform::Subscription playerSide;
};

class SingleDeviceMode final : public GameMode {
public:
    static constexpr const char* TypeName = "SingleDeviceMode";
    void HandleInputKey(const InputKey& key) override;
    void OnLobbyEntered() override;
    void Exit() override;
};

// The game-mode collection.
class GameModes final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "GameModes";
};

// Registers the mode kinds and their collection with the data-asset
// registry. Idempotent; any thread.
void RegisterGameModeTypes();

}  // namespace Corvalis::Match
