#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/SingletonComponent.h"
#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"
#include "platform/util/EventSource.h"
#include "services/SaveData.h"
#include "services/game/GameServiceSeams.h"

namespace Platform {
class Scene;
}
namespace Corvalis::Match {
class MatchManager;
}
namespace Events::Game::GameEvents {
class ScoreChanged;
class StaminaChanged;
class SetEnded;
class AbilityCharged;
class AbilityEnabled;
class AbilityDisabled;
class ActionTriggered;
class ConsumableDrinkUsed;
class ConsumableSnackUsed;
}  // namespace Events::Game::GameEvents

namespace Corvalis::Analytics {

// Watches every bot match from the opponent-found event to the match end and
// keeps the statistics the bot-match reward claim sends with the reward
// token: duration, each side's ability use, the local player's equipment, the
// bot's details, the points of every set, the low-stamina drops, each side's
// consumable and end-of-set stamina log per set break, each side's jump shots
// and jump-smash outcomes, and the ratings. It sends nothing itself: the
// claim manager reads Current() whenever it brings the stored reward token up
// to date, and the tracker asks for such updates during the match
// (MatchManager::UpdateRewardTokenMidGame) so that a match that is left or
// cut off is still claimed with what was gathered so far: at opponent-found,
// after every point and once when the draw limit has passed.
//
// Sides: "player" is player id 0 (the local player of a bot match), the
// "opponent" any other id; only the set scores compare with the match's
// local player id (MatchManager::PlayerId).
//
// Life: one component for the application (found or made through
// Instance()). It listens to the global match events while it lives and, from
// opponent-found to the match end, to the game events of the match driver
// that was current at opponent-found. Every match starts with new records;
// Current() copies them, so a stored token never shares them with a later
// match.
//
// The draw-limit update: scheduled at the match start on the engine's scaled
// clock, it is cancelled when the match ends, when the match's scene unloads,
// when the next match is found and when the tracker goes, and it fires only
// for the match driver that scheduled it while that driver still plays, so it
// can neither overwrite the final outcome of a finished match nor land in a
// later one.
//
// All on the main thread: global events as published, game events when the
// match delivers them, the duration every frame. The duration is wall-clock
// time (Platform::WallClock, whole Unix seconds): time paused or in the
// background counts.
class ServerMatchAnalyticsTracker final : public Orvex::Core::SingletonComponent<ServerMatchAnalyticsTracker>,
                                          public Services::IMatchStatisticsTracker {
public:
    ServerMatchAnalyticsTracker();
    ~ServerMatchAnalyticsTracker() override;
    ServerMatchAnalyticsTracker(const ServerMatchAnalyticsTracker&) = delete;
    ServerMatchAnalyticsTracker& operator=(const ServerMatchAnalyticsTracker&) = delete;

    // What the claim manager stores: copies of the current records.
    [[nodiscard]] Services::MatchStatistics Current() const override;

    // Whole seconds from the match start to now (while playing) or to the
    // match end; 0 from opponent-found until the match starts.
    [[nodiscard]] std::int32_t MatchDuration() const noexcept { return matchDuration; }
    [[nodiscard]] std::int32_t StaminaBellowThresholdLevelCount() const noexcept {
        return staminaBellowThresholdLevelCount;
    }
    [[nodiscard]] std::int32_t PlayerRating() const noexcept { return playerRating; }
    [[nodiscard]] std::int32_t BotRatingPhysical() const noexcept { return botRatingPhysical; }
    [[nodiscard]] std::int32_t BotRatingVisual() const noexcept { return botRatingVisual; }
    // The player's ability record, then the opponent's; empty before the
    // first opponent-found.
    [[nodiscard]] std::vector<Services::MatchUsedAbilityInfo> MatchAbilitiesInfo() const;
    // One record per equipment item the characters catalogue reports as
    // selected, in its order; empty without a catalogue.
    [[nodiscard]] static std::vector<Services::MatchEquipmentInfo> GetLocalPlayerMatchEquipmentInfo();
    [[nodiscard]] const std::vector<Services::MatchBotDetail>& BotMatchBotDetails() const noexcept {
        return botMatchBotDetails;
    }
    [[nodiscard]] const std::vector<Services::MatchSetResult>& MatchSetResults() const noexcept {
        return matchSetResults;
    }
    [[nodiscard]] const Services::ConsumableLog& ConsumableUsages() const noexcept {
        return consumableUsages;
    }
    [[nodiscard]] const Services::ConsumableLog& OpponentConsumableUsages() const noexcept {
        return opponentConsumableUsages;
    }
    // The player's record, then the opponent's.
    [[nodiscard]] const std::vector<Services::JumpShotTracker>& JumpShotTrackers() const noexcept {
        return jumpShotTrackers;
    }
    // True while the draw-limit update is waiting.
    [[nodiscard]] bool IsDrawLimitUpdatePending() const noexcept { return drawLimitUpdate.has_value(); }

    // The global events' handlers.
    void OnRatingsDefined(std::int32_t playerRatingValue, std::int32_t botRatingVisual,
                          std::int32_t botRatingPhysical);
    void OpponentFoundHandler();
    void OnMatchStarted();
    void OnMatchEnded();
    void OnBotDifficultyUpdate();

protected:
    void OnAwake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The pending draw-limit update: the routine, the driver that scheduled
    // it (held weakly) and that driver's scene.
    struct ScheduledUpdate {
        Platform::Coroutine routine;
        Platform::Handle<Match::MatchManager> driver;
        Platform::Scene* scene = nullptr;
    };

    void UpdateBotDetails();
    void SubscribeToGameEvents(Match::MatchManager& driver);
    void UnsubscribeFromGameEvents();
    void CancelDrawLimitUpdate();
    [[nodiscard]] Platform::Enumerator DrawLimitUpdateRoutine(float seconds);
    [[nodiscard]] static std::int64_t NowUnixSeconds();

    void OnPlayerScored(const Events::Game::GameEvents::ScoreChanged& event);
    void OnStaminaChanged(const Events::Game::GameEvents::StaminaChanged& event);
    void OnSetEnded(const Events::Game::GameEvents::SetEnded& event);
    void OnAbilityChargeCompleted(const Events::Game::GameEvents::AbilityCharged& event);
    void AbilityEnabledHandler(const Events::Game::GameEvents::AbilityEnabled& event);
    void ActionTriggeredHandler(const Events::Game::GameEvents::ActionTriggered& event);
    void AbilityDeactivatedHandler(const Events::Game::GameEvents::AbilityDisabled& event);
    void OnConsumableDrinkUsed(const Events::Game::GameEvents::ConsumableDrinkUsed& event);
    void OnConsumableSnackUsed(const Events::Game::GameEvents::ConsumableSnackUsed& event);
    void AddConsumableUse(std::int32_t playerId, std::int32_t breakNumber, const std::string& consumableId,
                          const std::string& rarity, std::int32_t valueBefore, std::int32_t valueAfter);

    [[nodiscard]] Services::MatchUsedAbilityInfo* AbilityInfoOf(std::int32_t playerId) noexcept;
    [[nodiscard]] Services::JumpShotTracker& JumpShotTrackerOf(std::int32_t playerId) noexcept;

    bool hasMatchStarted = false;
    // The match found last has started (matchStartTimestamp is its start).
    bool matchStarted = false;
    std::int64_t matchStartTimestamp = 0;
    std::int32_t matchDuration = 0;
    std::int32_t playerRating = -1;
    std::int32_t botRatingPhysical = -1;
    std::int32_t botRatingVisual = -1;
    std::optional<Services::MatchUsedAbilityInfo> playerUsedAbilityInfo;
    std::optional<Services::MatchUsedAbilityInfo> opponentUsedAbilityInfo;
    // Index of the set being played in matchSetResults.
    std::size_t currentSetResult = 0;
    std::vector<Services::MatchSetResult> matchSetResults;
    // The player's record at 0, the opponent's at 1 (once a match is found).
    std::vector<Services::JumpShotTracker> jumpShotTrackers;
    std::vector<Services::MatchBotDetail> botMatchBotDetails;
    Services::ConsumableLog consumableUsages;
    Services::ConsumableLog opponentConsumableUsages;
    std::int32_t staminaBellowThresholdLevelCount = 0;

    // The driver whose game events are subscribed (weak: a driver that went
    // took its queue and subscriptions with it).
    Platform::Handle<Match::MatchManager> subscribedDriver;
    std::optional<ScheduledUpdate> drawLimitUpdate;
    std::vector<Platform::Subscription> subscriptions;
    Platform::Subscription sceneUnloadedSubscription;
};

}  // namespace Corvalis::Analytics
